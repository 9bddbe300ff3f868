/*
 * Each operator wraps the source in a cold signal that subscribes to it anew for every subscriber.
 * It runs the caller's function on one kind of event, then forwards that event unchanged, and
 * passes the other two straight through. Disposing the outer subscription cancels the inner one on
 * the source.
 */
#pragma once

// Side effects on the way through: doNext, doError, doCompleted.

#include "platform/reactive/SignalCore.h"

namespace platform {

template <typename T>
Signal<T> Signal<T>::doNext(std::function<void(const T&)> fn) const {
    auto src = *this;
    return create([src, fn](Subscriber<T> sub) {
        return src.subscribe(
            [sub, fn](const T& v) {
                fn(v);
                sub.sendNext(v);
            },
            [sub](const Error& e) { sub.sendError(e); }, [sub]() { sub.sendCompleted(); });
    });
}

template <typename T>
Signal<T> Signal<T>::doError(std::function<void(const Error&)> fn) const {
    auto src = *this;
    return create([src, fn](Subscriber<T> sub) {
        return src.subscribe([sub](const T& v) { sub.sendNext(v); },
                             [sub, fn](const Error& e) {
                                 // Runs at most once per subscription, because the inner
                                 // Subscriber stops on its first error and drops later ones.
                                 fn(e);
                                 sub.sendError(e);
                             },
                             [sub]() { sub.sendCompleted(); });
    });
}

template <typename T>
Signal<T> Signal<T>::doCompleted(std::function<void()> fn) const {
    auto src = *this;
    return create([src, fn](Subscriber<T> sub) {
        return src.subscribe([sub](const T& v) { sub.sendNext(v); },
                             [sub](const Error& e) { sub.sendError(e); },
                             [sub, fn]() {
                                 fn();
                                 sub.sendCompleted();
                             });
    });
}

}  // namespace platform
