#pragma once

// Subjects: sources that are sent to by hand and forward to their current subscribers.

#include <algorithm>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "platform/reactive/SignalCore.h"

namespace platform {

namespace detail {
// The disposable of a subscriber in a subject's list: drops every stopped subscriber (the
// disposed one has stopped). It reaches the subject weakly, so the list and the disposables of
// its subscribers never keep each other alive.
template <typename State>
Disposable removalFrom(const std::shared_ptr<State>& state) {
    std::weak_ptr<State> weak = state;
    return Disposable::action([weak]() {
        auto s = weak.lock();
        if (!s) return;
        std::lock_guard lock(s->mutex);
        auto& v = s->subscribers;
        v.erase(std::remove_if(v.begin(), v.end(), [](const auto& x) { return x.isStopped(); }),
                v.end());
    });
}
}  // namespace detail

// A hot subject: forwards what it is sent to its current subscribers.
template <typename T>
class Subject {
public:
    Subject() : s_(std::make_shared<State>()) {}

    void sendNext(const T& v) const {
        for (auto& sub : snapshot()) sub.sendNext(v);
    }
    void sendError(const Error& e) const {
        auto subs = finish();
        for (auto& sub : subs) sub.sendError(e);
    }
    void sendCompleted() const {
        auto subs = finish();
        for (auto& sub : subs) sub.sendCompleted();
    }
    Signal<T> signal() const {
        auto s = s_;
        return Signal<T>::create([s](Subscriber<T> sub) {
            {
                std::lock_guard lock(s->mutex);
                if (!s->ended) {
                    s->subscribers.push_back(sub);
                    return detail::removalFrom(s);
                }
            }
            sub.sendCompleted();
            return Disposable();
        });
    }

private:
    std::vector<Subscriber<T>> snapshot() const {
        std::lock_guard lock(s_->mutex);
        return s_->subscribers;
    }
    std::vector<Subscriber<T>> finish() const {
        std::lock_guard lock(s_->mutex);
        s_->ended = true;
        return std::move(s_->subscribers);
    }
    struct State {
        std::mutex mutex;
        bool ended = false;
        std::vector<Subscriber<T>> subscribers;
    };
    std::shared_ptr<State> s_;
};

// Records everything it is sent and replays it, in order, to every subscriber, then forwards
// what follows.
template <typename T>
class ReplaySubject {
public:
    ReplaySubject() : s_(std::make_shared<State>()) {}

    void sendNext(const T& v) const {
        std::vector<Subscriber<T>> subs;
        {
            std::lock_guard lock(s_->mutex);
            if (s_->ended) return;
            s_->values.push_back(v);
            subs = s_->subscribers;
        }
        for (auto& sub : subs) sub.sendNext(v);
    }
    void sendError(const Error& e) const {
        for (auto& sub : finish(e)) sub.sendError(e);
    }
    void sendCompleted() const {
        for (auto& sub : finish(std::nullopt)) sub.sendCompleted();
    }
    Signal<T> signal() const {
        auto s = s_;
        return Signal<T>::create([s](Subscriber<T> sub) {
            std::vector<T> values;
            bool ended;
            std::optional<Error> error;
            {
                std::lock_guard lock(s->mutex);
                values = s->values;
                ended = s->ended;
                error = s->error;
                if (!ended) s->subscribers.push_back(sub);
            }
            // Values recorded before this subscription are replayed first; values that arrive
            // while replaying are delivered through the subscriber list after them.
            for (const auto& v : values) sub.sendNext(v);
            if (!ended) return detail::removalFrom(s);
            if (error)
                sub.sendError(*error);
            else
                sub.sendCompleted();
            return Disposable();
        });
    }

private:
    // Ends the subject with `error`, or with a completion when there is none.
    std::vector<Subscriber<T>> finish(std::optional<Error> error) const {
        std::vector<Subscriber<T>> subs;
        std::lock_guard lock(s_->mutex);
        if (s_->ended) return subs;
        s_->ended = true;
        s_->error = std::move(error);
        subs.swap(s_->subscribers);
        return subs;
    }
    struct State {
        std::mutex mutex;
        std::vector<T> values;
        bool ended = false;
        std::optional<Error> error;
        std::vector<Subscriber<T>> subscribers;
    };
    std::shared_ptr<State> s_;
};

}  // namespace platform
