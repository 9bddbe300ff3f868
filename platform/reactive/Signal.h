#pragma once

// Signals: a stream of values that ends with an error or a completion (or never ends).
//
// A Signal made with create() is cold: every subscription runs its block anew. The server
// operations of the application share one request among all subscribers with
//   replayLazily()  -- started on the first subscription, outcome replayed to later ones;
//   replay()        -- started at once, outcome replayed to whoever subscribes, whenever.
// Disposing a subscription to a replayed signal only stops that subscriber listening; it never
// ends the shared source subscription (see Sharing.h).
//
//   auto s = Signal<int>::create([](Subscriber<int> sub) {
//       sub.sendNext(1);
//       sub.sendCompleted();
//       return Disposable();
//   });
//   s.map([](int v) { return v * 2; }).subscribe(screen, [](int v) { ... });
//
// This header brings the whole library; the pieces live in headers by concern:
//   Disposable.h   ending things once (Disposable, CompositeDisposable, SerialDisposable)
//   Subscriber.h   the receiving end of a subscription, and who keeps it alive
//   SignalCore.h   Signal itself: creating and subscribing
//   Transform.h    map, filter, flattenMap, catchError
//   Effects.h      doNext, doError, doCompleted
//   Timing.h       deliverOn (Scheduler.h), throttle
//   Subject.h      Subject, ReplaySubject
//   Sharing.h      replayLazily, replay
//   Zip.h          zip, zipAll

#include "platform/reactive/Disposable.h"
#include "platform/reactive/Effects.h"
#include "platform/reactive/Scheduler.h"
#include "platform/reactive/Sharing.h"
#include "platform/reactive/SignalCore.h"
#include "platform/reactive/Subject.h"
#include "platform/reactive/Subscriber.h"
#include "platform/reactive/Timing.h"
#include "platform/reactive/Transform.h"
#include "platform/reactive/Zip.h"
