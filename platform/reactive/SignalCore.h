#pragma once

// The Signal type itself: making a signal and subscribing to it. Its operators are declared here
// and defined in the headers by concern (Transform.h, Effects.h, Timing.h, Sharing.h); include
// "platform/reactive/Signal.h", which brings them all.

#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>
#include <type_traits>

#include "platform/foundation/Error.h"
#include "platform/reactive/Disposable.h"
#include "platform/reactive/Scheduler.h"
#include "platform/reactive/Subscriber.h"

namespace platform {

template <typename T>
class Signal;

namespace detail {
template <typename T>
struct SignalValue;
template <typename T>
struct SignalValue<Signal<T>> {
    using type = T;
};
}  // namespace detail

template <typename T>
class Signal {
public:
    using value_type = T;
    using Block = std::function<Disposable(Subscriber<T>)>;

    // A signal that never sends anything.
    Signal() = default;

    static Signal create(Block block) {
        Signal s;
        s.block_ = std::make_shared<const Block>(std::move(block));
        return s;
    }
    // Sends the value and completes.
    static Signal value(T v) {
        return create([v = std::move(v)](Subscriber<T> sub) {
            sub.sendNext(v);
            sub.sendCompleted();
            return Disposable();
        });
    }
    // Fails at once.
    static Signal error(Error e) {
        return create([e = std::move(e)](Subscriber<T> sub) {
            sub.sendError(e);
            return Disposable();
        });
    }
    static Signal empty() {
        return create([](Subscriber<T> sub) {
            sub.sendCompleted();
            return Disposable();
        });
    }
    static Signal never() {
        return create([](Subscriber<T>) { return Disposable(); });
    }

    // Subscribes; the returned disposable stops this subscriber listening.
    Disposable subscribe(std::function<void(const T&)> next,
                         std::function<void(const Error&)> fail = {},
                         std::function<void()> done = {}) const {
        return subscribeWith(Subscriber<T>(std::move(next), std::move(fail), std::move(done)));
    }

    // As subscribe(), bound to `owner`: no callback runs once the owner is destroyed, and the
    // subscription is disposed with it. Screens subscribe this way. A subscription that ends
    // first lets go of the owner, so a long-lived owner does not gather dead subscriptions.
    Disposable subscribe(const QObject* owner, std::function<void(const T&)> next,
                         std::function<void(const Error&)> fail = {},
                         std::function<void()> done = {}) const {
        QPointer<const QObject> guard(owner);
        Subscriber<T> sub(
            [guard, next = std::move(next)](const T& v) {
                if (guard && next) next(v);
            },
            [guard, fail = std::move(fail)](const Error& e) {
                if (guard && fail) fail(e);
            },
            [guard, done = std::move(done)]() {
                if (guard && done) done();
            });
        Disposable d = subscribeWith(sub);
        if (owner && !sub.isStopped()) {
            auto link = QObject::connect(owner, &QObject::destroyed, [d]() { d.dispose(); });
            sub.setTeardown(Disposable::action([link]() { QObject::disconnect(link); }));
        }
        return d;
    }

    Disposable subscribeWith(const Subscriber<T>& sub) const {
        sub.attach(run(sub));
        return sub.canceller();
    }

    // ---- operators (Transform.h) -------------------------------------------------------

    template <typename F, typename R = std::invoke_result_t<F, const T&>>
    Signal<R> map(F f) const;
    template <typename F>
    Signal<T> filter(F pred) const;
    // Maps each value to a signal and forwards what those sources send. Completes when this
    // signal and every inner signal have completed; the first error ends everything.
    template <typename F, typename SR = std::invoke_result_t<F, const T&>,
              typename R = typename detail::SignalValue<SR>::type>
    Signal<R> flattenMap(F f) const;
    // On an error, continues with the signal that `handler` returns for it.
    Signal<T> catchError(std::function<Signal<T>(const Error&)> handler) const;
    // Forwards the values and the error this signal sends once `owner` has been destroyed, none
    // before (all of them when `owner` is null): what is left over for those who outlive it.
    Signal<T> afterEndOf(const QObject* owner) const;

    // ---- side effects (Effects.h) ------------------------------------------------------

    Signal<T> doNext(std::function<void(const T&)> fn) const;
    Signal<T> doError(std::function<void(const Error&)> fn) const;
    Signal<T> doCompleted(std::function<void()> fn) const;

    // ---- threads and time (Timing.h) ---------------------------------------------------

    // Hands every event over to the scheduler, keeping their order.
    Signal<T> deliverOn(Scheduler where) const;
    // Sends a value only once `ms` milliseconds (platform clock) pass without a newer one; a
    // pending value is sent before the completion.
    Signal<T> throttle(qint64 ms) const;

    // ---- sharing one subscription (Sharing.h) ------------------------------------------

    // Shares one subscription to this signal among all subscribers and replays its outcome.
    // The source is subscribed on the first subscription.
    Signal<T> replayLazily() const;
    // As replayLazily(), but the source is subscribed now, before anybody subscribes.
    Signal<T> replay() const;

private:
    // Runs the subscription block for `sub` and returns the block's own disposable.
    Disposable run(const Subscriber<T>& sub) const {
        return block_ ? (*block_)(sub) : Disposable();
    }

    std::shared_ptr<const Block> block_;
};

}  // namespace platform
