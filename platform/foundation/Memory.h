#pragma once

namespace platform::memory {

// Hands the memory the process has freed back to the system, on a background thread, once the
// main thread's current work is done (what is being destroyed with it is freed by then). The C
// library keeps what was freed for later use; once a screen of large pictures has gone (the
// photo viewer), that is megabytes the phone would otherwise not get back.
void giveBackFreed();

// Gives every block of a megabyte or more a mapping of its own, handed back to the system when it
// is freed (called first thing). The C library otherwise raises that threshold to the largest
// block freed so far (up to 32 MB): a picture's bytes and pixels then come from its heaps, which
// keep them once freed, and a screenful of large photos leaves tens of megabytes behind each time.
void mapLargeBlocks();

// Keeps the process's memory to itself: no core dump is written when it crashes, and no other
// process of the same user may attach to it or read its memory. For a process that holds secrets
// (a session id, a signing key), called first thing. True when the system took both.
bool keepPrivate();

}  // namespace platform::memory
