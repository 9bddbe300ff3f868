#include "platform/foundation/Memory.h"

#include <cstdlib>  // says whether the C library is glibc
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <sys/prctl.h>
#include <sys/resource.h>

#include "platform/foundation/Dispatch.h"

namespace platform::memory {

void giveBackFreed() {
#if defined(__GLIBC__)
    dispatch::main([] { dispatch::background([] { malloc_trim(0); }); });
#endif
}

void mapLargeBlocks() {
#if defined(__GLIBC__)
    // Setting it also keeps the C library from moving it.
    mallopt(M_MMAP_THRESHOLD, 1024 * 1024);
#endif
}

bool keepPrivate() {
    // Not dumpable: no core file, and /proc/<pid>/mem and ptrace are closed to the user's other
    // processes. The core limit keeps a dump helper from writing one all the same.
    const bool undumpable = ::prctl(PR_SET_DUMPABLE, 0, 0, 0, 0) == 0;
    const rlimit none{0, 0};
    const bool noCore = ::setrlimit(RLIMIT_CORE, &none) == 0;
    return undumpable && noCore;
}

}  // namespace platform::memory
