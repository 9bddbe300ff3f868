#pragma once

#include <chrono>

namespace zt::test {

// The syncs to the disk (fsync, fdatasync) this test program makes, from any library: SQLite's,
// QSettings' and Qt's file saving call them through the C library, and the program's own
// definitions take the C library's place for every library it loads. While watching, each sync
// is counted by thread, and those of the other threads are held, as a slow disk holds them,
// until release() or the deadline: work on the main thread that waits for one of them waits as
// long.
namespace diskSyncs {

struct Counts {
    int onMainThread = 0;  // made by the thread that started watching
    int elsewhere = 0;     // made by any other thread
    int heldTooLong = 0;   // of those elsewhere, held until the deadline
};

// Starts counting, the calling thread as the main thread, holding the other threads' syncs for
// at most `hold`.
void watch(std::chrono::milliseconds hold);
// What was counted so far; the held syncs stay held.
Counts sofar();
// Lets the held syncs through and holds no more; answers what was counted so far.
Counts release();
// Stops counting (and holding); answers what was counted since watch().
Counts stop();

}  // namespace diskSyncs
}  // namespace zt::test
