#pragma once

// Zipping: the n-th values of several sources, together.

#include <algorithm>
#include <deque>
#include <memory>
#include <mutex>
#include <tuple>
#include <utility>
#include <variant>
#include <vector>

#include "platform/reactive/SignalCore.h"
#include "platform/reactive/Transform.h"

namespace platform {

namespace detail {
// Queues the values of each source and sends `row(fronts)` whenever every queue has one. Completes
// once any source has completed and its queue is used up; the first error ends it.
template <typename V, typename R, typename Row>
Signal<R> zipQueues(std::vector<Signal<V>> sources, Row row) {
    return Signal<R>::create([sources = std::move(sources), row](Subscriber<R> sub) {
        struct St {
            std::mutex m;
            std::vector<std::deque<V>> queues;
            std::vector<bool> done;
        };
        auto st = std::make_shared<St>();
        st->queues.resize(sources.size());
        st->done.assign(sources.size(), false);
        auto drain = [st, sub, row]() {
            std::vector<R> out;
            bool complete = false;
            {
                std::lock_guard lock(st->m);
                auto& queues = st->queues;
                auto full = [](const std::deque<V>& q) { return !q.empty(); };
                while (std::all_of(queues.begin(), queues.end(), full)) {
                    std::vector<V> fronts;
                    fronts.reserve(queues.size());
                    for (auto& q : queues) {
                        fronts.push_back(std::move(q.front()));
                        q.pop_front();
                    }
                    out.push_back(row(std::move(fronts)));
                }
                for (size_t i = 0; i < queues.size(); ++i)
                    complete = complete || (st->done[i] && queues[i].empty());
            }
            for (auto& r : out) sub.sendNext(r);
            if (complete) sub.sendCompleted();
        };
        CompositeDisposable all;
        for (size_t i = 0; i < sources.size(); ++i) {
            all.add(sources[i].subscribe(
                [st, drain, i](const V& v) {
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
}  // namespace detail

// Pairs the n-th values of both sources. Completes once either signal has completed and its
// values are used up; the first error ends it.
template <typename A, typename B>
Signal<std::tuple<A, B>> zip(const Signal<A>& a, const Signal<B>& b) {
    using V = std::variant<A, B>;
    using R = std::tuple<A, B>;
    std::vector<Signal<V>> sources{a.map([](const A& v) { return V(std::in_place_index<0>, v); }),
                                   b.map([](const B& v) { return V(std::in_place_index<1>, v); })};
    return detail::zipQueues<V, R>(std::move(sources), [](std::vector<V>&& fronts) {
        return R(std::get<0>(std::move(fronts[0])), std::get<1>(std::move(fronts[1])));
    });
}

// Zips any number of sources of one type: the n-th values of all of them, in order.
template <typename T>
Signal<std::vector<T>> zipAll(const std::vector<Signal<T>>& sources) {
    using R = std::vector<T>;
    if (sources.empty()) return Signal<R>::value(R{});
    return detail::zipQueues<T, R>(sources, [](std::vector<T>&& fronts) { return fronts; });
}

}  // namespace platform
