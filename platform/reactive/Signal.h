#pragma once

// Signals: a stream of values that ends with an error or a completion (or never ends).
//
// A Signal made with create() is cold: every subscription runs its block anew. The server
// operations of the application share one request among all subscribers with
//   replayLazily()  -- started on the first subscription, outcome replayed to later ones;
//   replay()        -- started at once, outcome replayed to whoever subscribes, whenever.
// Disposing a subscription to a replayed signal only stops that subscriber listening; it never
// ends the shared source subscription. The source subscription ends when the source sends its
// error or completion (and then its disposable runs), or stays open if it never does.
//
//   auto s = Signal<int>::create([](Subscriber<int> sub) {
//       sub.sendNext(1);
//       sub.sendCompleted();
//       return Disposable();
//   });
//   s.map([](int v) { return v * 2; }).subscribe(screen, [](int v) { ... });

#include <QObject>
#include <QPointer>
#include <QThreadPool>
#include <algorithm>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <tuple>
#include <type_traits>
#include <vector>

#include "platform/foundation/Clock.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Error.h"
#include "platform/reactive/Disposable.h"

namespace platform {

// The value of sources that carry no data.
struct Unit {
    bool operator==(const Unit&) const { return true; }
};

template <typename T>
class Signal;

// The receiving end of one subscription. Copies share state. After an error or a completion it
// stops: later events are dropped, and the subscription's disposable is run.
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

    void sendNext(const T& value) const {
        Next next;
        {
            std::lock_guard lock(s_->mutex);
            if (s_->stopped) return;
            next = s_->next;
        }
        if (next) next(value);
    }
    void sendError(const Error& error) const {
        Fail fail;
        if (!stop(&fail, nullptr)) return;
        if (fail) fail(error);
        s_->subscription.dispose();
    }
    void sendCompleted() const {
        Done done;
        if (!stop(nullptr, &done)) return;
        if (done) done();
        s_->subscription.dispose();
    }
    bool isStopped() const {
        std::lock_guard lock(s_->mutex);
        return s_->stopped;
    }

    // Used by Signal::subscribe: the disposable the subscription block returned.
    void attach(const Disposable& d) const { s_->subscription.set(d); }
    // Ends the subscription from the subscriber's side: no more events, block's disposable run.
    void cancel() const {
        stop(nullptr, nullptr);
        s_->subscription.dispose();
    }

private:
    bool stop(Fail* fail, Done* done) const {
        std::lock_guard lock(s_->mutex);
        if (s_->stopped) return false;
        s_->stopped = true;
        if (fail) *fail = std::move(s_->fail);
        if (done) *done = std::move(s_->done);
        // Drop the callbacks now: they may hold screens or other sources alive.
        s_->next = nullptr;
        s_->fail = nullptr;
        s_->done = nullptr;
        return true;
    }

    struct State {
        std::mutex mutex;
        bool stopped = false;
        Next next;
        Fail fail;
        Done done;
        SerialDisposable subscription;
    };
    std::shared_ptr<State> s_;
};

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

template <typename F, typename T>
struct FlattenResult;
template <typename T>
struct SignalValue;
template <typename T>
struct SignalValue<Signal<T>> {
    using type = T;
};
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
    Signal<T> signal() const;

private:
    friend class Signal<T>;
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
        std::vector<Subscriber<T>> subs;
        {
            std::lock_guard lock(s_->mutex);
            if (s_->ended) return;
            s_->ended = true;
            s_->error = e;
            subs.swap(s_->subscribers);
        }
        for (auto& sub : subs) sub.sendError(e);
    }
    void sendCompleted() const {
        std::vector<Subscriber<T>> subs;
        {
            std::lock_guard lock(s_->mutex);
            if (s_->ended) return;
            s_->ended = true;
            s_->completed = true;
            subs.swap(s_->subscribers);
        }
        for (auto& sub : subs) sub.sendCompleted();
    }
    Signal<T> signal() const;

private:
    struct State {
        std::mutex mutex;
        std::vector<T> values;
        bool ended = false;
        bool completed = false;
        std::optional<Error> error;
        std::vector<Subscriber<T>> subscribers;
    };
    std::shared_ptr<State> s_;
};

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
        Subscriber<T> sub(std::move(next), std::move(fail), std::move(done));
        return subscribeWith(sub);
    }

    // As subscribe(), bound to `owner`: no callback runs once the owner is destroyed, and the
    // subscription is disposed with it. Screens subscribe this way.
    Disposable subscribe(const QObject* owner, std::function<void(const T&)> next,
                         std::function<void(const Error&)> fail = {},
                         std::function<void()> done = {}) const {
        QPointer<const QObject> guard(owner);
        auto d = subscribe(
            [guard, next = std::move(next)](const T& v) {
                if (guard && next) next(v);
            },
            [guard, fail = std::move(fail)](const Error& e) {
                if (guard && fail) fail(e);
            },
            [guard, done = std::move(done)]() {
                if (guard && done) done();
            });
        d.disposeWith(owner);
        return d;
    }

    Disposable subscribeWith(const Subscriber<T>& sub) const {
        if (block_) sub.attach((*block_)(sub));
        return Disposable::action([sub]() { sub.cancel(); });
    }

    // ---- operators ---------------------------------------------------------------------

    template <typename F, typename R = std::invoke_result_t<F, const T&>>
    Signal<R> map(F f) const {
        auto src = *this;
        return Signal<R>::create([src, f](Subscriber<R> sub) {
            return src.subscribe([sub, f](const T& v) { sub.sendNext(f(v)); },
                                 [sub](const Error& e) { sub.sendError(e); },
                                 [sub]() { sub.sendCompleted(); });
        });
    }

    template <typename F>
    Signal<T> filter(F pred) const {
        auto src = *this;
        return create([src, pred](Subscriber<T> sub) {
            return src.subscribe(
                [sub, pred](const T& v) {
                    if (pred(v)) sub.sendNext(v);
                },
                [sub](const Error& e) { sub.sendError(e); }, [sub]() { sub.sendCompleted(); });
        });
    }

    // Maps each value to a signal and forwards what those sources send. Completes when this
    // signal and every inner signal have completed; the first error ends everything.
    template <typename F, typename SR = std::invoke_result_t<F, const T&>,
              typename R = typename detail::SignalValue<SR>::type>
    Signal<R> flattenMap(F f) const {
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
                    last = --st->active == 0;
                }
                if (last) sub.sendCompleted();
            };
            auto outer = src.subscribe(
                [st, sub, f, finishOne](const T& v) {
                    {
                        std::lock_guard lock(st->m);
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

    // Side effects.
    Signal<T> doNext(std::function<void(const T&)> fn) const {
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
    Signal<T> doError(std::function<void(const Error&)> fn) const {
        auto src = *this;
        return create([src, fn](Subscriber<T> sub) {
            return src.subscribe([sub](const T& v) { sub.sendNext(v); },
                                 [sub, fn](const Error& e) {
                                     fn(e);
                                     sub.sendError(e);
                                 },
                                 [sub]() { sub.sendCompleted(); });
        });
    }
    Signal<T> doCompleted(std::function<void()> fn) const {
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

    // On an error, continues with the signal that `handler` returns for it.
    Signal<T> catchError(std::function<Signal<T>(const Error&)> handler) const {
        auto src = *this;
        return create([src, handler](Subscriber<T> sub) {
            SerialDisposable serial;
            serial.set(src.subscribe([sub](const T& v) { sub.sendNext(v); },
                                     [sub, handler, serial](const Error& e) {
                                         serial.set(handler(e).subscribeWith(sub));
                                     },
                                     [sub]() { sub.sendCompleted(); }));
            return serial.asDisposable();
        });
    }

    // Hands every event over to the scheduler, keeping their order.
    Signal<T> deliverOn(Scheduler where) const {
        auto src = *this;
        return create([src, where](Subscriber<T> sub) {
            return src.subscribe(
                [sub, where](const T& v) {
                    detail::schedule(where, [sub, v]() { sub.sendNext(v); });
                },
                [sub, where](const Error& e) {
                    detail::schedule(where, [sub, e]() { sub.sendError(e); });
                },
                [sub, where]() { detail::schedule(where, [sub]() { sub.sendCompleted(); }); });
        });
    }

    // Sends a value only once `ms` milliseconds (platform clock) pass without a newer one; a
    // pending value is sent before the completion.
    Signal<T> throttle(qint64 ms) const {
        auto src = *this;
        return create([src, ms](Subscriber<T> sub) {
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
                    st->timer = Clock::current().schedule(ms, flush);
                },
                [st, sub](const Error& e) {
                    if (st->timer) Clock::current().cancel(st->timer);
                    sub.sendError(e);
                },
                [st, sub, flush]() {
                    if (st->timer) Clock::current().cancel(st->timer);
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

    // Shares one subscription to this signal among all subscribers and replays its outcome.
    // The source is subscribed on the first subscription.
    Signal<T> replayLazily() const {
        struct St {
            std::mutex m;
            bool connected = false;
            ReplaySubject<T> subject;
        };
        auto st = std::make_shared<St>();
        auto src = *this;
        return create([st, src](Subscriber<T> sub) {
            Disposable d = st->subject.signal().subscribeWith(sub);
            bool connect = false;
            {
                std::lock_guard lock(st->m);
                if (!st->connected) connect = st->connected = true;
            }
            if (connect) {
                ReplaySubject<T> subject = st->subject;
                src.subscribe([subject](const T& v) { subject.sendNext(v); },
                              [subject](const Error& e) { subject.sendError(e); },
                              [subject]() { subject.sendCompleted(); });
            }
            return d;
        });
    }

    // As replayLazily(), but the source is subscribed now, before anybody subscribes.
    Signal<T> replay() const {
        ReplaySubject<T> subject;
        subscribe([subject](const T& v) { subject.sendNext(v); },
                  [subject](const Error& e) { subject.sendError(e); },
                  [subject]() { subject.sendCompleted(); });
        return subject.signal();
    }

private:
    std::shared_ptr<const Block> block_;
};

template <typename T>
Signal<T> Subject<T>::signal() const {
    auto s = s_;
    return Signal<T>::create([s](Subscriber<T> sub) {
        {
            std::lock_guard lock(s->mutex);
            if (!s->ended) {
                s->subscribers.push_back(sub);
                return Disposable::action([s]() {
                    std::lock_guard lock(s->mutex);
                    // The disposed subscriber has stopped; drop every stopped one.
                    auto& v = s->subscribers;
                    v.erase(std::remove_if(v.begin(), v.end(),
                                           [](const Subscriber<T>& x) { return x.isStopped(); }),
                            v.end());
                });
            }
        }
        sub.sendCompleted();
        return Disposable();
    });
}

template <typename T>
Signal<T> ReplaySubject<T>::signal() const {
    auto s = s_;
    return Signal<T>::create([s](Subscriber<T> sub) {
        std::vector<T> values;
        bool ended;
        bool completed;
        std::optional<Error> error;
        {
            std::lock_guard lock(s->mutex);
            values = s->values;
            ended = s->ended;
            completed = s->completed;
            error = s->error;
            if (!ended) s->subscribers.push_back(sub);
        }
        // Values recorded before this subscription are replayed first; values that arrive while
        // replaying are delivered through the subscriber list after them.
        for (const auto& v : values) sub.sendNext(v);
        if (ended) {
            if (completed)
                sub.sendCompleted();
            else if (error)
                sub.sendError(*error);
            return Disposable();
        }
        return Disposable::action([s]() {
            std::lock_guard lock(s->mutex);
            auto& v = s->subscribers;
            v.erase(std::remove_if(v.begin(), v.end(),
                                   [](const Subscriber<T>& x) { return x.isStopped(); }),
                    v.end());
        });
    });
}

// Pairs the n-th values of both sources. Completes once either signal has completed and its
// values are used up; the first error ends it.
template <typename A, typename B>
Signal<std::tuple<A, B>> zip(const Signal<A>& a, const Signal<B>& b) {
    using R = std::tuple<A, B>;
    return Signal<R>::create([a, b](Subscriber<R> sub) {
        struct St {
            std::mutex m;
            std::deque<A> as;
            std::deque<B> bs;
            bool aDone = false, bDone = false;
        };
        auto st = std::make_shared<St>();
        auto drain = [st, sub]() {
            std::vector<R> out;
            bool complete;
            {
                std::lock_guard lock(st->m);
                while (!st->as.empty() && !st->bs.empty()) {
                    out.emplace_back(std::move(st->as.front()), std::move(st->bs.front()));
                    st->as.pop_front();
                    st->bs.pop_front();
                }
                complete = (st->aDone && st->as.empty()) || (st->bDone && st->bs.empty());
            }
            for (auto& r : out) sub.sendNext(r);
            if (complete) sub.sendCompleted();
        };
        CompositeDisposable all;
        all.add(a.subscribe(
            [st, drain](const A& v) {
                {
                    std::lock_guard lock(st->m);
                    st->as.push_back(v);
                }
                drain();
            },
            [sub](const Error& e) { sub.sendError(e); },
            [st, drain]() {
                {
                    std::lock_guard lock(st->m);
                    st->aDone = true;
                }
                drain();
            }));
        all.add(b.subscribe(
            [st, drain](const B& v) {
                {
                    std::lock_guard lock(st->m);
                    st->bs.push_back(v);
                }
                drain();
            },
            [sub](const Error& e) { sub.sendError(e); },
            [st, drain]() {
                {
                    std::lock_guard lock(st->m);
                    st->bDone = true;
                }
                drain();
            }));
        return all.asDisposable();
    });
}

// Zips any number of sources of one type: the n-th values of all of them, in order.
template <typename T>
Signal<std::vector<T>> zipAll(const std::vector<Signal<T>>& sources) {
    using R = std::vector<T>;
    if (sources.empty()) return Signal<R>::value(R{});
    return Signal<R>::create([sources](Subscriber<R> sub) {
        struct St {
            std::mutex m;
            std::vector<std::deque<T>> queues;
            std::vector<bool> done;
        };
        auto st = std::make_shared<St>();
        st->queues.resize(sources.size());
        st->done.assign(sources.size(), false);
        auto drain = [st, sub]() {
            std::vector<R> out;
            bool complete = false;
            {
                std::lock_guard lock(st->m);
                for (;;) {
                    bool ready = true;
                    for (auto& q : st->queues) ready = ready && !q.empty();
                    if (!ready) break;
                    R row;
                    for (auto& q : st->queues) {
                        row.push_back(std::move(q.front()));
                        q.pop_front();
                    }
                    out.push_back(std::move(row));
                }
                for (size_t i = 0; i < st->queues.size(); ++i)
                    complete = complete || (st->done[i] && st->queues[i].empty());
            }
            for (auto& r : out) sub.sendNext(r);
            if (complete) sub.sendCompleted();
        };
        CompositeDisposable all;
        for (size_t i = 0; i < sources.size(); ++i) {
            all.add(sources[i].subscribe(
                [st, drain, i](const T& v) {
                    {
                        std::lock_guard lock(st->m);
                        st->queues[i].push_back(v);
                    }
                    drain();
                },
                [sub](const Error& e) { sub.sendError(e); },
                [st, drain, i]() {
                    {
                        std::lock_guard lock(st->m);
                        st->done[i] = true;
                    }
                    drain();
                }));
        }
        return all.asDisposable();
    });
}

}  // namespace platform
