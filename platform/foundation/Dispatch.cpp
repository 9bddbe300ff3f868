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
Q_GLOBAL_STATIC(QThreadPool, workers)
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

bool isMainThread() {
    return QCoreApplication::instance() &&
           QThread::currentThread() == QCoreApplication::instance()->thread();
}

}  // namespace platform::dispatch
