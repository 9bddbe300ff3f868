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

QThreadPool* serialThread() {
    static QThreadPool* const pool = [] {
        qAddPostRoutine([] { serialThread()->waitForDone(); });
        auto* one = new QThreadPool();
        one->setMaxThreadCount(1);
        return one;
    }();
    return pool;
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

bool isMainThread() {
    return QCoreApplication::instance() &&
           QThread::currentThread() == QCoreApplication::instance()->thread();
}

}  // namespace platform::dispatch
