#include "platform/foundation/Dispatch.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThread>
#include <QThreadPool>

namespace platform::dispatch {

namespace {
// The application's own workers, apart from QThreadPool::globalInstance(): Qt Gui splits a large
// fill over that pool and the painting thread waits for every part, so a photo decoding there
// would hold the frame until it ends.
QThreadPool* workers() {
    static QThreadPool* const pool = [] {
        // Work still running when the application object goes away ends while it is still
        // there, as with Qt's own pool: what that work hands to the main thread finds it.
        qAddPostRoutine([] { workers()->waitForDone(); });
        return new QThreadPool();
    }();
    return pool;
}

// A pool of `threads` threads that ends its work with the application object.
QThreadPool* pool(int threads, void (*waitForDone)()) {
    qAddPostRoutine(waitForDone);
    auto* made = new QThreadPool();
    made->setMaxThreadCount(threads);
    return made;
}

QThreadPool* serialThread() {
    static QThreadPool* const one = pool(1, [] { serialThread()->waitForDone(); });
    return one;
}

QThreadPool* decoders() {
    static QThreadPool* const two = pool(2, [] { decoders()->waitForDone(); });
    return two;
}
}  // namespace

void main(std::function<void()> fn) {
    QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(fn), Qt::QueuedConnection);
}

void main(const QObject* context, std::function<void()> fn) {
    QPointer<const QObject> guard(context);
    main([guard, fn = std::move(fn)]() {
        if (guard) fn();
    });
}

void background(std::function<void()> fn) {
    workers()->start(std::move(fn));
}

void serial(std::function<void()> fn) {
    serialThread()->start(std::move(fn));
}

void decoding(std::function<void()> fn) {
    decoders()->start(std::move(fn));
}

bool isMainThread() {
    return QCoreApplication::instance() &&
           QThread::currentThread() == QCoreApplication::instance()->thread();
}

}  // namespace platform::dispatch
