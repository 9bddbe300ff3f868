#pragma once

// Sharing one subscription among subscribers: replayLazily, replay.
//
// Disposing a subscription to a replayed signal only stops that subscriber listening; it never
// ends the shared source subscription. The source subscription ends when the source sends its
// error or completion (and then its disposable runs), or stays open while the source can still
// send: a source that never completes and is held by nothing any more is let go, together with
// what it replays, once the replayed signal itself is dropped.

#include <memory>
#include <mutex>

#include "platform/reactive/SignalCore.h"
#include "platform/reactive/Subject.h"

namespace platform {

namespace detail {
template <typename T>
Disposable forwardTo(const Signal<T>& src, const ReplaySubject<T>& subject) {
    return src.subscribe([subject](const T& v) { subject.sendNext(v); },
                         [subject](const Error& e) { subject.sendError(e); },
                         [subject]() { subject.sendCompleted(); });
}
}  // namespace detail

template <typename T>
Signal<T> Signal<T>::replayLazily() const {
    struct St {
        std::mutex m;
        bool connected = false;
        ReplaySubject<T> subject;
    };
    auto st = std::make_shared<St>();
    auto src = *this;
    return create([st, src](Subscriber<T> sub) {
        // The subject's own disposable is the subscription's: disposing takes the subscriber
        // out of the subject's list.
        Disposable d = st->subject.signal().run(sub);
        bool connect = false;
        {
            std::lock_guard lock(st->m);
            if (!st->connected) connect = st->connected = true;
        }
        if (connect) detail::forwardTo(src, st->subject);
        return d;
    });
}

template <typename T>
Signal<T> Signal<T>::replay() const {
    ReplaySubject<T> subject;
    detail::forwardTo(*this, subject);
    return subject.signal();
}

}  // namespace platform
