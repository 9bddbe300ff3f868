/*
 * Operators that build a new signal by subscribing to the source inside create and forwarding into
 * the new subscriber. map and filter change or drop values, and flattenMap merges the signals made
 * from each value. catchError switches to the handler's signal on error, and afterEndOf lets
 * values and errors through only once the owner object is gone. Completion passes straight through
 * everywhere except flattenMap, which completes only after the source and every inner signal have.
 */
#pragma once

// Operators that change what a signal sends: map, filter, flattenMap, catchError, afterEndOf.

#include <memory>
#include <mutex>

#include "platform/reactive/SignalCore.h"

namespace platform {

template <typename T>
template <typename F, typename R>
Signal<R> Signal<T>::map(F f) const {
    auto src = *this;
    return Signal<R>::create([src, f](Subscriber<R> sub) {
        return src.subscribe([sub, f](const T& v) { sub.sendNext(f(v)); },
                             [sub](const Error& e) { sub.sendError(e); },
                             [sub]() { sub.sendCompleted(); });
    });
}

template <typename T>
template <typename F>
Signal<T> Signal<T>::filter(F pred) const {
    auto src = *this;
    return create([src, pred](Subscriber<T> sub) {
        return src.subscribe(
            [sub, pred](const T& v) {
                if (pred(v)) sub.sendNext(v);
            },
            [sub](const Error& e) { sub.sendError(e); }, [sub]() { sub.sendCompleted(); });
    });
}

template <typename T>
template <typename F, typename SR, typename R>
Signal<R> Signal<T>::flattenMap(F f) const {
    auto src = *this;
    return Signal<R>::create([src, f](Subscriber<R> sub) {
        struct St {
            std::mutex m;
            int active = 1;  // the outer signal counts as one
            CompositeDisposable all;
        };
        auto st = std::make_shared<St>();
        auto finishOne = [st, sub]() {
            bool last;
            {
                std::lock_guard lock(st->m);
                // Example: the outer signal sends two values, so active goes from 1 to 3. The
                // outer and one inner completing bring it to 1, and the last inner brings it to 0
                // and completes the result.
                last = --st->active == 0;
            }
            if (last) sub.sendCompleted();
        };
        auto outer = src.subscribe(
            [st, sub, f, finishOne](const T& v) {
                {
                    std::lock_guard lock(st->m);
                    // Counted before f runs and before subscribing, so an inner signal that
                    // completes during subscribe cannot reach zero while the outer is still
                    // running.
                    ++st->active;
                }
                SR inner = f(v);
                st->all.add(inner.subscribe([sub](const R& r) { sub.sendNext(r); },
                                            [sub](const Error& e) { sub.sendError(e); },
                                            finishOne));
            },
            [sub](const Error& e) { sub.sendError(e); }, finishOne);
        st->all.add(outer);
        return st->all.asDisposable();
    });
}

template <typename T>
Signal<T> Signal<T>::catchError(std::function<Signal<T>(const Error&)> handler) const {
    auto src = *this;
    return create([src, handler](Subscriber<T> sub) {
        SerialDisposable serial;
        serial.set(src.subscribe(
            [sub](const T& v) { sub.sendNext(v); },
            [sub, handler, serial](const Error& e) { serial.set(handler(e).subscribeWith(sub)); },
            [sub]() { sub.sendCompleted(); }));
        return serial.asDisposable();
    });
}

template <typename T>
Signal<T> Signal<T>::afterEndOf(const QObject* owner) const {
    auto src = *this;
    // The QPointer turns null once owner is destroyed; values and errors sent before that are
    // dropped, while completion always passes.
    const QPointer<const QObject> alive(owner);
    return create([src, alive](Subscriber<T> sub) {
        return src.subscribe(
            [sub, alive](const T& v) {
                if (!alive) sub.sendNext(v);
            },
            [sub, alive](const Error& e) {
                if (!alive) sub.sendError(e);
            },
            [sub]() { sub.sendCompleted(); });
    });
}

}  // namespace platform
