/*
 * Two operators that wrap a source signal in a new one made with create, so each subscriber gets
 * its own subscription to the source. deliverOn passes every next, error and completion through
 * detail::schedule with the given scheduler. throttle holds back values until ms milliseconds pass
 * on the platform clock with no newer value.
 */
#pragma once

// Operators on threads and time: deliverOn (a scheduler), throttle (the platform clock).

#include <memory>
#include <optional>

#include "platform/foundation/Clock.h"
#include "platform/reactive/SignalCore.h"

namespace platform {

template <typename T>
Signal<T> Signal<T>::deliverOn(Scheduler where) const {
    auto src = *this;
    return create([src, where](Subscriber<T> sub) {
        return src.subscribe(
            [sub, where](const T& v) { detail::schedule(where, [sub, v]() { sub.sendNext(v); }); },
            [sub, where](const Error& e) {
                detail::schedule(where, [sub, e]() { sub.sendError(e); });
            },
            [sub, where]() { detail::schedule(where, [sub]() { sub.sendCompleted(); }); });
    });
}

template <typename T>
Signal<T> Signal<T>::throttle(qint64 ms) const {
    auto src = *this;
    return create([src, ms](Subscriber<T> sub) {
        // Per-subscriber state shared by the value, error, completion and dispose handlers: the
        // newest unsent value and the pending clock timer, where 0 means none.
        struct St {
            std::optional<T> pending;
            Clock::TimerId timer = 0;
        };
        auto st = std::make_shared<St>();
        auto flush = [st, sub]() {
            st->timer = 0;
            if (st->pending) {
                T v = std::move(*st->pending);
                st->pending.reset();
                sub.sendNext(v);
            }
        };
        auto d = src.subscribe(
            [st, ms, flush](const T& v) {
                st->pending = v;
                if (st->timer) Clock::current().cancel(st->timer);
                // Each value replaces the held one and restarts the wait: with ms = 100, values at
                // 0, 50 and 120 ms leave one timer, and only the 120 ms value is sent, at about
                // 220 ms.
                st->timer = Clock::current().schedule(ms, flush);
            },
            [st, sub](const Error& e) {
                if (st->timer) Clock::current().cancel(st->timer);
                sub.sendError(e);
            },
            [st, sub, flush]() {
                if (st->timer) Clock::current().cancel(st->timer);
                // The held value goes out before completion, so the last value is not lost.
                flush();
                sub.sendCompleted();
            });
        return Disposable::action([d, st]() {
            if (st->timer) Clock::current().cancel(st->timer);
            st->timer = 0;
            d.dispose();
        });
    });
}

}  // namespace platform
