/*
 * Tests Signal: shared sources made with replayLazily and replay, owner-bound subscriptions,
 * afterEndOf, the operators, zip, throttle on a VirtualClock, deliverOn, and the release of chains
 * nobody ends. FakeRequest stands in for a request: each subscription to its signal is counted and
 * its subscriber kept, reply() answers them later, and the disposable it returns counts
 * cancellations. Recorder collects what a subscription receives. Probe::live counts live probes,
 * so a non-zero count after a case means part of a chain still holds a value it sent. Owner::links
 * counts the connections to an owner's destroyed signal, one per owner-bound subscription still
 * held.
 */
#include <gtest/gtest.h>

#include <QObject>

#include "platform/foundation/Clock.h"
#include "platform/reactive/Signal.h"
#include "tests/support/TestEnv.h"

using namespace platform;

namespace {

// A source that counts its subscriptions and lets the test finish it later, as a request does.
struct FakeRequest {
    int started = 0;
    int cancelled = 0;
    // Every subscriber ever given to the create block. reply sends to all of them and never
    // empties the list.
    std::vector<Subscriber<int>> pending;

    // Each call makes a new Signal, but all of them share this object's counters and list through
    // the captured this, so the FakeRequest must outlive every subscription.
    Signal<int> signal() {
        return Signal<int>::create([this](Subscriber<int> sub) {
            ++started;
            pending.push_back(sub);
            return Disposable::action([this]() { ++cancelled; });
        });
    }
    // With complete false the subscribers get the value and stay open, as in
    // NeverCompletesKeepsTheRequestSubscriptionOpen.
    void reply(int v, bool complete = true) {
        for (auto& s : pending) {
            s.sendNext(v);
            if (complete) s.sendCompleted();
        }
    }
};

struct Recorder {
    std::vector<int> values;
    std::optional<Error> error;
    bool completed = false;
    // Returns the disposable so a test can end the subscription itself.
    Disposable listen(const Signal<int>& s) {
        return s.subscribe([this](const int& v) { values.push_back(v); },
                           [this](const Error& e) { error = e; }, [this]() { completed = true; });
    }
};

}  // namespace

// replayLazily does not subscribe until the first subscriber arrives (started stays 0). Then a and
// b share one source subscription, and late gets the stored 7 and the completion without a second
// start.
TEST(Signal, StartedOnFirstSubscriptionSharesOneRequestAndReplaysTheOutcome) {
    FakeRequest req;
    auto shared = req.signal().replayLazily();
    EXPECT_EQ(req.started, 0);
    Recorder a, b, late;
    a.listen(shared);
    b.listen(shared);
    EXPECT_EQ(req.started, 1);
    req.reply(7);
    late.listen(shared);
    EXPECT_EQ(req.started, 1);
    for (auto* r : {&a, &b, &late}) {
        EXPECT_EQ(r->values, std::vector<int>{7});
        EXPECT_TRUE(r->completed);
    }
    // The source's own subscription ended with the completion: its disposable ran once.
    EXPECT_EQ(req.cancelled, 1);
}

// replay subscribes to the source at once, with no subscriber, and keeps 3 for r.
TEST(Signal, StartedAtOnceRunsWithoutSubscribers) {
    FakeRequest req;
    auto shared = req.signal().replay();
    EXPECT_EQ(req.started, 1);
    req.reply(3);
    Recorder r;
    r.listen(shared);
    EXPECT_EQ(r.values, std::vector<int>{3});
    EXPECT_TRUE(r.completed);
}

// Disposing first only stops first from receiving. The shared request is neither cancelled nor
// restarted, and its 5 still reaches second.
TEST(Signal, DisposingASubscriberNeverCancelsTheSharedRequest) {
    FakeRequest req;
    auto shared = req.signal().replayLazily();
    Recorder first;
    first.listen(shared).dispose();
    EXPECT_EQ(req.started, 1);
    EXPECT_EQ(req.cancelled, 0);
    req.reply(5);
    EXPECT_TRUE(first.values.empty());
    Recorder second;
    second.listen(shared);
    EXPECT_EQ(second.values, std::vector<int>{5});
    EXPECT_EQ(req.started, 1);
}

TEST(Signal, NeverCompletesKeepsTheRequestSubscriptionOpen) {
    FakeRequest req;
    auto shared = req.signal().replayLazily();
    Recorder r;
    r.listen(shared);
    req.reply(9, /*complete=*/false);
    EXPECT_EQ(r.values, std::vector<int>{9});
    EXPECT_FALSE(r.completed);
    EXPECT_EQ(req.cancelled, 0);
}

TEST(Signal, ErrorsReplayToLateSubscribers) {
    auto shared = Signal<int>::error(Error("x", 7)).replayLazily();
    Recorder a, b;
    a.listen(shared);
    b.listen(shared);
    ASSERT_TRUE(b.error);
    EXPECT_EQ(b.error->domain, "x");
    EXPECT_EQ(b.error->code, 7);
}

// The owner is deleted between the two sends, so only 1 is counted.
TEST(Signal, OwnerBoundSubscriptionStopsWithItsOwner) {
    Subject<int> subject;
    auto* owner = new QObject();
    int seen = 0;
    subject.signal().subscribe(owner, [&](const int&) { ++seen; });
    subject.sendNext(1);
    delete owner;
    subject.sendNext(2);
    EXPECT_EQ(seen, 1);
}

// What comes while the owner lives is its own; what comes after is forwarded, errors too.
TEST(Signal, AfterEndOfForwardsOnlyWhatComesOnceTheOwnerIsGone) {
    // 1 comes while the owner lives and is dropped. 2 and the error come after the delete and are
    // forwarded. With a null owner everything is forwarded at once.
    Subject<int> subject;
    auto* owner = new QObject();
    Recorder r;
    r.listen(subject.signal().afterEndOf(owner));
    subject.sendNext(1);
    delete owner;
    subject.sendNext(2);
    subject.sendError(Error("late", 3));
    EXPECT_EQ(r.values, std::vector<int>{2});
    ASSERT_TRUE(r.error);
    EXPECT_EQ(r.error->domain, "late");

    Recorder none;
    none.listen(Signal<int>::value(5).afterEndOf(nullptr));
    EXPECT_EQ(none.values, std::vector<int>{5});
    EXPECT_TRUE(none.completed);
}

// Traced: 4 becomes 40 through map, 40 passes the filter since it exceeds 10, and flattenMap gives
// 41. catchError replaces the -1009 error with the value 1.
TEST(Signal, MapFilterFlattenMapAndCatch) {
    Recorder r;
    r.listen(Signal<int>::value(4)
                 .map([](int v) { return v * 10; })
                 .filter([](int v) { return v > 10; })
                 .flattenMap([](int v) { return Signal<int>::value(v + 1); }));
    EXPECT_EQ(r.values, std::vector<int>{41});
    EXPECT_TRUE(r.completed);

    Recorder c;
    c.listen(Signal<int>::error(Error("down", -1009)).catchError([](const Error& e) {
        return e.code == -1009 ? Signal<int>::value(1) : Signal<int>::error(e);
    }));
    EXPECT_EQ(c.values, std::vector<int>{1});

    // An error inside flattenMap ends the whole signal.
    Recorder f;
    f.listen(
        Signal<int>::value(1).flattenMap([](int) { return Signal<int>::error(Error("e", 2)); }));
    ASSERT_TRUE(f.error);
    EXPECT_FALSE(f.completed);
}

// a sends 1 and 2 before b sends "x", so 1 pairs with "x" and 2 waits. a's completion does not end
// the zip while 2 is still waiting. When "y" pairs with 2, a has nothing left, so the zip
// completes.
TEST(Signal, ZipPairsValuesAndCompletesWhenOneSideIsUsedUp) {
    Subject<int> a;
    Subject<QString> b;
    std::vector<std::tuple<int, QString>> got;
    bool done = false;
    zip(a.signal(), b.signal())
        .subscribe([&](const auto& t) { got.push_back(t); }, {}, [&] { done = true; });
    a.sendNext(1);
    a.sendNext(2);
    b.sendNext("x");
    a.sendCompleted();
    EXPECT_FALSE(done);
    b.sendNext("y");
    EXPECT_TRUE(done);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(std::get<1>(got[1]), "y");

    std::vector<std::vector<int>> all;
    zipAll<int>({Signal<int>::value(1), Signal<int>::value(2)}).subscribe([&](const auto& v) {
        all.push_back(v);
    });
    EXPECT_EQ(all, (std::vector<std::vector<int>>{{1, 2}}));
}

// 1 at time 0 and 2 at time 100. 300 quiet units after 2 fall at 400: nothing at 399, then 2
// alone, with 1 dropped. The completion sends the pending 3 straight away.
TEST(Signal, ThrottleSendsTheLastValueAfterAQuietInterval) {
    VirtualClock clock;
    Clock::install(&clock);
    Subject<int> s;
    std::vector<int> got;
    s.signal().throttle(300).subscribe([&](const int& v) { got.push_back(v); });
    s.sendNext(1);
    clock.advance(100);
    s.sendNext(2);
    clock.advance(299);
    EXPECT_TRUE(got.empty());
    clock.advance(1);
    EXPECT_EQ(got, std::vector<int>{2});
    s.sendNext(3);
    s.sendCompleted();
    EXPECT_EQ(got, (std::vector<int>{2, 3}));
    Clock::install(nullptr);
}

// The create block sends both values before subscribe returns, yet nothing has arrived then,
// because delivery on Main waits for the event loop. The hop through Background keeps the order 1,
// 2.
TEST(Signal, DeliverOnMainKeepsOrderAndRunsLater) {
    std::vector<int> got;
    bool done = false;
    Signal<int>::create([](Subscriber<int> s) {
        s.sendNext(1);
        s.sendNext(2);
        s.sendCompleted();
        return Disposable();
    })
        .deliverOn(Scheduler::Background)
        .deliverOn(Scheduler::Main)
        .subscribe([&](const int& v) { got.push_back(v); }, {}, [&] { done = true; });
    EXPECT_TRUE(got.empty());
    ASSERT_TRUE(zt::test::waitFor([&] { return done; }));
    EXPECT_EQ(got, (std::vector<int>{1, 2}));
}

namespace {

// A value that counts the live copies of itself, to see whether a chain let go of what it sent.
struct Probe {
    // Shared by every test in the process. Each test that makes probes expects 0 at its end.
    static inline int live = 0;
    Probe() { ++live; }
    ~Probe() { --live; }
};
using ProbePtr = std::shared_ptr<Probe>;

// Sends one probe and never completes; nothing but the subscriber it was given could send more.
Signal<ProbePtr> sendsOnceNeverCompletes() {
    // The subscriber is not stored anywhere, so once the block returns only the chain itself could
    // send again.
    return Signal<ProbePtr>::create([](Subscriber<ProbePtr> sub) {
        sub.sendNext(std::make_shared<Probe>());
        return Disposable();
    });
}

// An owner that can tell how many subscriptions still watch it.
struct Owner : QObject {
    // Each owner-bound subscription that is still held keeps one connection to destroyed. This
    // counts them.
    int links() const { return receivers(SIGNAL(destroyed(QObject*))); }
};

}  // namespace

TEST(Signal, AChainThatNeverCompletesIsReleasedWhenItsOwnerDiesOrItIsDisposed) {
    struct Case {
        const char* name;
        std::function<Signal<ProbePtr>()> chain;
    };
    const std::vector<Case> cases = {
        {"map and filter",
         [] {
             return sendsOnceNeverCompletes()
                 .map([](const ProbePtr& p) { return p; })
                 .filter([](const ProbePtr&) { return true; });
         }},
        // A shared source subscription is never disposed by its subscribers: only the release of
        // what can no longer send frees it (an operator between source and sharing, as a
        // request's deliverOn, is what used to hold it).
        {"replayed lazily",
         [] {
             return sendsOnceNeverCompletes()
                 .map([](const ProbePtr& p) { return p; })
                 .replayLazily();
         }},
        {"replayed at once",
         [] {
             return sendsOnceNeverCompletes().map([](const ProbePtr& p) { return p; }).replay();
         }},
        {"flattened",
         [] {
             return Signal<int>::value(1).flattenMap([](int) { return sendsOnceNeverCompletes(); });
         }},
        {"caught",
         [] {
             return sendsOnceNeverCompletes().catchError(
                 [](const Error&) { return Signal<ProbePtr>::never(); });
         }},
        {"zipped",
         [] {
             return zip(sendsOnceNeverCompletes(), sendsOnceNeverCompletes())
                 .map([](const auto& t) { return std::get<0>(t); });
         }},
        {"a dropped subject",
         [] {
             // Each subscription hooks sub to the subject's signal and then sends one probe
             // through the subject, so the probe reaches sub through the subject and not directly.
             Subject<ProbePtr> subject;
             auto s = subject.signal();
             return Signal<ProbePtr>::create([subject, s](Subscriber<ProbePtr> sub) {
                 auto d = s.subscribeWith(sub);
                 subject.sendNext(std::make_shared<Probe>());
                 return d;
             });
         }},
    };
    for (const auto& c : cases) {
        // Each chain is ended both ways: by deleting its owner, or by disposing and deleting the
        // owner only afterwards. Either way at least one probe must have been seen and none may
        // stay alive.
        for (const bool byOwner : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (byOwner ? ", owner dies" : ", disposed"));
            int seen = 0;
            {
                auto* owner = new QObject();
                auto d = c.chain().subscribe(owner, [&](const ProbePtr&) { ++seen; });
                if (byOwner)
                    delete owner;
                else
                    d.dispose();
                if (!byOwner) delete owner;
            }
            EXPECT_GE(seen, 1);
            EXPECT_EQ(Probe::live, 0);
        }
    }
}

// Three subscriptions are never disposed and have no owner. Since no one kept the source's
// subscriber, every probe must still be freed. The Subject part checks that a source which can
// still send keeps its subscriber.
TEST(Signal, ASubscriptionNobodyEndsIsFreedOnceItsSourceCannotSend) {
    // Nothing disposes it and no owner dies, but nothing can send to it either.
    for (int i = 0; i < 3; ++i)
        sendsOnceNeverCompletes()
            .map([](const ProbePtr& p) { return p; })
            .replayLazily()
            .subscribe([](const ProbePtr&) {});
    EXPECT_EQ(Probe::live, 0);

    // A live source still reaches its subscriber: only what cannot send is let go.
    Subject<int> subject;
    int seen = 0;
    subject.signal().map([](int v) { return v; }).subscribe([&](const int&) { ++seen; });
    subject.sendNext(1);
    EXPECT_EQ(seen, 1);
}

// Twenty subscriptions to completing values end at once and leave no link. The open subject's
// subscription holds one link until it is disposed, and the error ends the next one. Five replayed
// requests with two subscribers each must leave neither links nor probes.
TEST(Signal, AnOwnerOutlivingItsSubscriptionsKeepsNoneOfThem) {
    Owner owner;
    Subject<int> open;
    for (int i = 0; i < 20; ++i) Signal<int>::value(i).subscribe(&owner, [](const int&) {});
    EXPECT_EQ(owner.links(), 0);
    auto d = open.signal().subscribe(&owner, [](const int&) {});
    EXPECT_EQ(owner.links(), 1);
    d.dispose();
    EXPECT_EQ(owner.links(), 0);
    open.signal().subscribe(
        &owner, [](const int&) {}, [](const Error&) {});
    open.sendError(Error("x", 1));
    EXPECT_EQ(owner.links(), 0);
    // A chain freed because its source can no longer send (a request that answered and never
    // completes, shared) lets go of its owner too.
    for (int i = 0; i < 5; ++i) {
        const auto reply =
            sendsOnceNeverCompletes().map([](const ProbePtr& p) { return p; }).replay();
        reply.subscribe(&owner, [](const ProbePtr&) {});
        reply.subscribe(&owner, [](const ProbePtr&) {});
    }
    EXPECT_EQ(owner.links(), 0);
    EXPECT_EQ(Probe::live, 0);
}
