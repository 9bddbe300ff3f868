/*
 * Replaces the C library's fsync and fdatasync so that every disk sync passes through counted(),
 * which counts it by thread and, while watching, makes syncs from threads other than the watcher
 * wait on a condition variable. The state is one function-local static guarded by its mutex. Calls
 * go watch(), then any sofar() or release(), then stop().
 */
#include "tests/app/DiskSyncs.h"

#include <sys/syscall.h>
#include <unistd.h>

#include <condition_variable>
#include <mutex>
#include <thread>

namespace zt::test::diskSyncs {
namespace {

struct State {
    std::mutex mutex;
    std::condition_variable released;
    bool watching = false;
    bool holding = false;
    std::thread::id mainThread;
    std::chrono::steady_clock::time_point deadline;
    Counts counts;
};

State& state() {
    static State s;
    return s;
}

long counted(long call, int fd) {
    State& s = state();
    {
        std::unique_lock lock(s.mutex);
        if (s.watching) {
            if (std::this_thread::get_id() == s.mainThread) {
                ++s.counts.onMainThread;
            } else {
                ++s.counts.elsewhere;
                // This returns false only when the deadline passes with holding still set; the
                // sync then proceeds anyway.
                if (!s.released.wait_until(lock, s.deadline, [&] { return !s.holding; }))
                    ++s.counts.heldTooLong;
            }
        }
    }
    // Goes straight to the kernel, because calling fsync here would reach this program's own
    // definition again.
    return syscall(call, fd);
}

}  // namespace

void watch(std::chrono::milliseconds hold) {
    State& s = state();
    std::lock_guard lock(s.mutex);
    s.watching = true;
    s.holding = true;
    s.mainThread = std::this_thread::get_id();
    s.deadline = std::chrono::steady_clock::now() + hold;
    s.counts = {};
}

Counts sofar() {
    State& s = state();
    std::lock_guard lock(s.mutex);
    return s.counts;
}

Counts release() {
    State& s = state();
    Counts counts;
    {
        std::lock_guard lock(s.mutex);
        s.holding = false;
        counts = s.counts;
    }
    s.released.notify_all();
    return counts;
}

Counts stop() {
    // Releases first so that no held thread keeps waiting once counting stops.
    release();
    State& s = state();
    std::lock_guard lock(s.mutex);
    s.watching = false;
    return s.counts;
}

}  // namespace zt::test::diskSyncs

// In place of the C library's, for this program and every library it loads.
extern "C" int fsync(int fd) {
    return int(zt::test::diskSyncs::counted(SYS_fsync, fd));
}
extern "C" int fdatasync(int fd) {
    return int(zt::test::diskSyncs::counted(SYS_fdatasync, fd));
}
