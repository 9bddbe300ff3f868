#include "platform/foundation/Memory.h"

#include <cstdlib>  // says whether the C library is glibc
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "platform/foundation/Dispatch.h"

namespace platform::memory {

void giveBackFreed() {
#if defined(__GLIBC__)
    dispatch::main([] { dispatch::background([] { malloc_trim(0); }); });
#endif
}

}  // namespace platform::memory
