#pragma once

#include <QObject>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

namespace platform {

namespace reactive_detail {

// What every disposable holds until its first disposal takes it out (an action, the disposables
// of a group, the current inner one), with the flag and the lock that guard it.
template <class Held>
class DisposalState {
public:
    // Changes what is held; false (nothing changed) once disposed.
    template <class Fn>
    bool update(Fn&& fn) {
        std::lock_guard lock(mutex_);
        if (disposed_) return false;
        fn(held_);
        return true;
    }
    // Marks the state disposed and hands over what was held; nothing when it already was.
    std::optional<Held> take() {
        std::lock_guard lock(mutex_);
        if (disposed_) return std::nullopt;
        disposed_ = true;
        return std::exchange(held_, Held{});
    }
    bool isDisposed() const {
        std::lock_guard lock(mutex_);
        return disposed_;
    }

private:
    mutable std::mutex mutex_;
    bool disposed_ = false;
    Held held_{};
};

}  // namespace reactive_detail

// A handle that ends something (a subscription, a request) once. Copies share the same state;
// disposing any copy disposes all. A default-constructed Disposable is already empty and does
// nothing when disposed.
class Disposable {
public:
    Disposable() = default;

    static Disposable action(std::function<void()> fn) {
        Disposable d;
        d.state_ = std::make_shared<State>();
        d.state_->update([&](std::function<void()>& held) { held = std::move(fn); });
        return d;
    }
    // A disposable that only records that it was disposed.
    static Disposable flag() { return action({}); }

    void dispose() const {
        if (!state_) return;
        if (auto fn = state_->take(); fn && *fn) (*fn)();
    }
    bool isDisposed() const { return state_ && state_->isDisposed(); }
    bool isEmpty() const { return !state_; }

    // Ends the subscription when `owner` is destroyed (a screen closing ends what it listens to).
    void disposeWith(const QObject* owner) const {
        if (!owner) return;
        Disposable copy = *this;
        QObject::connect(owner, &QObject::destroyed, [copy]() { copy.dispose(); });
    }

private:
    using State = reactive_detail::DisposalState<std::function<void()>>;
    std::shared_ptr<State> state_;
};

// Holds several disposables and disposes them together; one added after disposal is disposed at
// once.
class CompositeDisposable {
public:
    CompositeDisposable() : state_(std::make_shared<State>()) {}

    void add(const Disposable& d) const {
        if (!state_->update([&](std::vector<Disposable>& items) { items.push_back(d); }))
            d.dispose();
    }
    void dispose() const {
        if (auto items = state_->take())
            for (auto& d : *items) d.dispose();
    }
    bool isDisposed() const { return state_->isDisposed(); }
    Disposable asDisposable() const {
        auto s = *this;
        return Disposable::action([s]() { s.dispose(); });
    }

private:
    using State = reactive_detail::DisposalState<std::vector<Disposable>>;
    std::shared_ptr<State> state_;
};

// A disposable that can be given its inner disposable later (e.g. after subscribing). Disposing
// it before that disposes the inner one as soon as it is set.
class SerialDisposable {
public:
    SerialDisposable() : state_(std::make_shared<State>()) {}
    void set(const Disposable& d) const {
        Disposable old;  // released outside the lock
        if (!state_->update([&](Disposable& inner) { old = std::exchange(inner, d); })) d.dispose();
    }
    void dispose() const {
        if (auto inner = state_->take()) inner->dispose();
    }
    bool isDisposed() const { return state_->isDisposed(); }
    Disposable asDisposable() const {
        auto s = *this;
        return Disposable::action([s]() { s.dispose(); });
    }

private:
    using State = reactive_detail::DisposalState<Disposable>;
    std::shared_ptr<State> state_;
};

}  // namespace platform
