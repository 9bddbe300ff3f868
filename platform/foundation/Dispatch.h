#pragma once

#include <QObject>
#include <functional>

namespace platform::dispatch {

// Queues fn on the main thread's event loop (always later, never inline).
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

bool isMainThread();

}  // namespace platform::dispatch

#include <QPointer>
#include <memory>

namespace platform::dispatch {
template <typename R>
void backgroundThenMain(const QObject* context, std::function<R()> work,
                        std::function<void(R)> done) {
    QPointer<const QObject> guard(context);
    background([guard, work = std::move(work), done = std::move(done)]() mutable {
        auto result = std::make_shared<R>(work());
        main([guard, result, done = std::move(done)]() {
            if (!guard) return;
            done(std::move(*result));
        });
    });
}
}  // namespace platform::dispatch
