#pragma once

#include <functional>
#include <memory>
#include <mutex>

#include "platform/foundation/Error.h"
#include "platform/reactive/Disposable.h"

namespace platform {

// The value of sources that carry no data.
struct Unit {
    bool operator==(const Unit&) const { return true; }
};

// The receiving end of one subscription. Copies share state. After an error or a completion it
// stops: later events are dropped, and the subscription's disposable is run.
//
// Who keeps a subscription alive: the source that will send to it (a request in flight, a
// subject's list, a pending timer) holds its Subscriber, and the Subscriber holds the callbacks
// that forward downstream. Nothing points back upstream strongly: the disposable handed to the
// subscribing side only reaches the Subscriber weakly. So a chain whose source can no longer send
// (it never completes, and nothing holds it any more) is freed, its teardown run, and disposing
// ends it at once.
template <typename T>
class Subscriber {
public:
    using Next = std::function<void(const T&)>;
    using Fail = std::function<void(const Error&)>;
    using Done = std::function<void()>;

    Subscriber(Next next, Fail fail, Done done) : s_(std::make_shared<State>()) {
        s_->next = std::move(next);
        s_->fail = std::move(fail);
        s_->done = std::move(done);
    }

    // Each call keeps the state alive while it runs: a callback may drop the last holder of this
    // Subscriber (its source letting go once it has sent its last event).
    void sendNext(const T& value) const {
        const auto s = s_;
        Next next;
        {
            std::lock_guard lock(s->mutex);
            if (s->stopped) return;
            next = s->next;
        }
        if (next) next(value);
    }
    void sendError(const Error& error) const {
        const auto s = s_;
        Fail fail;
        if (!stop(*s, &fail, nullptr)) return;
        if (fail) fail(error);
        release(*s);
    }
    void sendCompleted() const {
        const auto s = s_;
        Done done;
        if (!stop(*s, nullptr, &done)) return;
        if (done) done();
        release(*s);
    }
    bool isStopped() const {
        std::lock_guard lock(s_->mutex);
        return s_->stopped;
    }

    // Used by Signal::subscribe: the disposable the subscription block returned.
    void attach(const Disposable& d) const {
        const auto s = s_;
        s->subscription.set(d);
    }
    // Run once when this subscriber stops, however it stops (at once when it has stopped
    // already); an owner-bound subscription unhooks itself from its owner this way.
    void setTeardown(const Disposable& d) const {
        {
            std::lock_guard lock(s_->mutex);
            if (!s_->stopped) {
                s_->teardown = d;
                return;
            }
        }
        d.dispose();
    }
    // Ends the subscription from the subscriber's side: no more events, block's disposable run.
    void cancel() const {
        const auto s = s_;
        stop(*s, nullptr, nullptr);
        release(*s);
    }
    // A disposable that cancels this subscriber without keeping it alive.
    Disposable canceller() const {
        std::weak_ptr<State> weak = s_;
        return Disposable::action([weak]() {
            if (auto s = weak.lock()) Subscriber(std::move(s)).cancel();
        });
    }

private:
    struct State;
    explicit Subscriber(std::shared_ptr<State> s) : s_(std::move(s)) {}

    static bool stop(State& s, Fail* fail, Done* done) {
        std::lock_guard lock(s.mutex);
        if (s.stopped) return false;
        s.stopped = true;
        if (fail) *fail = std::move(s.fail);
        if (done) *done = std::move(s.done);
        // Drop the callbacks now: they may hold screens or other sources alive.
        s.next = nullptr;
        s.fail = nullptr;
        s.done = nullptr;
        return true;
    }
    static void release(State& s) {
        s.subscription.dispose();
        Disposable teardown;
        {
            std::lock_guard lock(s.mutex);
            std::swap(teardown, s.teardown);
        }
        teardown.dispose();
    }

    struct State {
        // A subscription freed without stopping (its source let go of it, as a request that
        // answered and never completes does) still runs its teardown: an owner-bound one
        // unhooks itself from its owner here, or the owner would keep a link for each of them.
        ~State() { teardown.dispose(); }
        std::mutex mutex;
        bool stopped = false;
        Next next;
        Fail fail;
        Done done;
        SerialDisposable subscription;
        Disposable teardown;
    };
    std::shared_ptr<State> s_;
};

}  // namespace platform
