#pragma once

#include <QThreadPool>
#include <functional>

#include "platform/foundation/Dispatch.h"

namespace platform {

// Where deliverOn() hands events over. Main: the main thread's event loop, in order.
// Background: one serial background thread, in order.
enum class Scheduler { Main, Background };

namespace detail {
inline QThreadPool& serialBackgroundPool() {
    static QThreadPool* pool = [] {
        auto* p = new QThreadPool();
        p->setMaxThreadCount(1);
        p->setExpiryTimeout(-1);
        return p;
    }();
    return *pool;
}
inline void schedule(Scheduler where, std::function<void()> fn) {
    if (where == Scheduler::Main) {
        dispatch::main(std::move(fn));
    } else {
        serialBackgroundPool().start(std::move(fn));
    }
}
}  // namespace detail

}  // namespace platform
