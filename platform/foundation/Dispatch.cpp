#include "platform/foundation/Dispatch.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThread>
#include <QThreadPool>

namespace platform::dispatch {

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
    QThreadPool::globalInstance()->start(std::move(fn));
}

bool isMainThread() {
    return QCoreApplication::instance() &&
           QThread::currentThread() == QCoreApplication::instance()->thread();
}

}  // namespace platform::dispatch
