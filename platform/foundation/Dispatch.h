#pragma once

#include <QObject>
#include <functional>

namespace platform::dispatch {

// Queues fn on the main thread's event loop (always later, never inline); dropped once the
// application object is going away.
void main(std::function<void()> fn);
// As main(fn), but dropped when `context` is destroyed before it runs.
void main(const QObject* context, std::function<void()> fn);
// Runs fn on one of the application's background threads.
void background(std::function<void()> fn);
// Runs work in the background and hands its result to done on the main thread, unless `context`
// is gone by then.
template <typename R>
void backgroundThenMain(const QObject* context, std::function<R()> work,
                        std::function<void(R)> done);
// Runs fn on the application's one serial thread, apart from the workers: one piece of work at a
// time, in the order given. For work that takes large blocks of memory over and over (the parts
// of a zoomed photo, decoded at every pan): the C library keeps what a thread freed for that
// thread's later use, so such work spread over all the workers would leave each of them keeping
// as much.
void serial(std::function<void()> fn);
// As backgroundThenMain, with the work done by serial.
template <typename R>
void serialThenMain(const QObject* context, std::function<R()> work, std::function<void(R)> done);
// Runs fn on one of the few threads that decode pictures (the image cache's, the album's), apart
// from the workers: a picture within the reader's limits may take some 64 MB and half a second to
// decode, so a screenful of such pictures holds no more than a few of them at once, and leaves
// the other workers to the rest of the application.
void decoding(std::function<void()> fn);
// How many threads decoding has.
inline constexpr int kDecodingThreads = 2;
// As backgroundThenMain, with the work done by decoding.
template <typename R>
void decodingThenMain(const QObject* context, std::function<R()> work, std::function<void(R)> done);

bool isMainThread();

// What the application object's end does (tests call it in a process of their own): the
// picture threads (decoding, serial) drop the work still queued and take no more, the decodings
// that run are not waited for, and nothing more is handed to the main thread. A picture's
// decoding is bounded by its reader's limits, but it cannot be stopped once started: closing the
// window ends the process without it.
void endPictureWork();

// Called once the application object is gone, with the code the process ends with: when a
// picture's decoding still runs then, the process ends at once with that code (output flushed,
// nothing else torn down), since what follows — the destruction of static objects — would pull
// the reader's plugins and tables from under the decoding. Otherwise returns code.
int leave(int code);

}  // namespace platform::dispatch

#include <QPointer>
#include <memory>

namespace platform::dispatch {
namespace detail {
template <typename R>
void thenMain(void (*run)(std::function<void()>), const QObject* context, std::function<R()> work,
              std::function<void(R)> done) {
    QPointer<const QObject> guard(context);
    run([guard, work = std::move(work), done = std::move(done)]() mutable {
        auto result = std::make_shared<R>(work());
        main([guard, result, done = std::move(done)]() {
            if (!guard) return;
            done(std::move(*result));
        });
    });
}
}  // namespace detail

template <typename R>
void backgroundThenMain(const QObject* context, std::function<R()> work,
                        std::function<void(R)> done) {
    detail::thenMain<R>(&background, context, std::move(work), std::move(done));
}

template <typename R>
void serialThenMain(const QObject* context, std::function<R()> work, std::function<void(R)> done) {
    detail::thenMain<R>(&serial, context, std::move(work), std::move(done));
}

template <typename R>
void decodingThenMain(const QObject* context, std::function<R()> work,
                      std::function<void(R)> done) {
    detail::thenMain<R>(&decoding, context, std::move(work), std::move(done));
}
}  // namespace platform::dispatch
