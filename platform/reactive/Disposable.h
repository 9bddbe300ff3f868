#pragma once

#include <QObject>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace platform {

// A handle that ends something (a subscription, a request) once. Copies share the same state;
// disposing any copy disposes all. A default-constructed Disposable is already empty and does
// nothing when disposed.
class Disposable {
public:
    Disposable() = default;

    static Disposable action(std::function<void()> fn) {
        Disposable d;
        d.state_ = std::make_shared<State>();
        d.state_->action = std::move(fn);
        return d;
    }
    // A disposable that only records that it was disposed.
    static Disposable flag() { return action({}); }

    void dispose() const {
        if (!state_) return;
        std::function<void()> fn;
        {
            std::lock_guard lock(state_->mutex);
            if (state_->disposed) return;
            state_->disposed = true;
            fn = std::move(state_->action);
            state_->action = nullptr;
        }
        if (fn) fn();
    }
    bool isDisposed() const {
        if (!state_) return false;
        std::lock_guard lock(state_->mutex);
        return state_->disposed;
    }
    bool isEmpty() const { return !state_; }

    // Ends the subscription when `owner` is destroyed (a screen closing ends what it listens to).
    void disposeWith(const QObject* owner) const {
        if (!owner) return;
        Disposable copy = *this;
        QObject::connect(owner, &QObject::destroyed, [copy]() { copy.dispose(); });
    }

private:
    struct State {
        std::mutex mutex;
        bool disposed = false;
        std::function<void()> action;
    };
    std::shared_ptr<State> state_;
};

// Holds several disposables and disposes them together; one added after disposal is disposed at
// once.
class CompositeDisposable {
public:
    CompositeDisposable() : state_(std::make_shared<State>()) {}

    void add(const Disposable& d) const {
        bool now = false;
        {
            std::lock_guard lock(state_->mutex);
            if (state_->disposed) {
                now = true;
            } else {
                state_->items.push_back(d);
            }
        }
        if (now) d.dispose();
    }
    void dispose() const {
        std::vector<Disposable> items;
        {
            std::lock_guard lock(state_->mutex);
            if (state_->disposed) return;
            state_->disposed = true;
            items.swap(state_->items);
        }
        for (auto& d : items) d.dispose();
    }
    bool isDisposed() const {
        std::lock_guard lock(state_->mutex);
        return state_->disposed;
    }
    Disposable asDisposable() const {
        auto s = *this;
        return Disposable::action([s]() { s.dispose(); });
    }

private:
    struct State {
        std::mutex mutex;
        bool disposed = false;
        std::vector<Disposable> items;
    };
    std::shared_ptr<State> state_;
};

// A disposable that can be given its inner disposable later (e.g. after subscribing). Disposing
// it before that disposes the inner one as soon as it is set.
class SerialDisposable {
public:
    SerialDisposable() : state_(std::make_shared<State>()) {}
    void set(const Disposable& d) const {
        Disposable old;
        bool now = false;
        {
            std::lock_guard lock(state_->mutex);
            if (state_->disposed) {
                now = true;
            } else {
                old = state_->inner;
                state_->inner = d;
            }
        }
        if (now) d.dispose();
        (void)old;
    }
    void dispose() const {
        Disposable inner;
        {
            std::lock_guard lock(state_->mutex);
            if (state_->disposed) return;
            state_->disposed = true;
            inner = state_->inner;
        }
        inner.dispose();
    }
    bool isDisposed() const {
        std::lock_guard lock(state_->mutex);
        return state_->disposed;
    }
    Disposable asDisposable() const {
        auto s = *this;
        return Disposable::action([s]() { s.dispose(); });
    }

private:
    struct State {
        std::mutex mutex;
        bool disposed = false;
        Disposable inner;
    };
    std::shared_ptr<State> state_;
};

}  // namespace platform
