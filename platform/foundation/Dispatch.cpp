#include "platform/foundation/Dispatch.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThread>
#include <QThreadPool>
#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace platform::dispatch {

namespace {
// Whether the application object is going away: from then on nothing more is handed to the main
// thread, and the picture threads take no more work.
std::mutex& endingMutex() {
    static auto* const mutex = new std::mutex();
    return *mutex;
}
bool ending = false;

// The application's own workers, apart from QThreadPool::globalInstance(): Qt Gui splits a large
// fill over that pool and the painting thread waits for every part, so a photo decoding there
// would hold the frame until it ends.
QThreadPool* workers() {
    static QThreadPool* const pool = [] {
        // Work still running when the application object goes away ends while it is still
        // there, as with Qt's own pool: what that work hands to the main thread finds it, and a
        // file it writes is written whole.
        qAddPostRoutine([] { workers()->waitForDone(); });
        return new QThreadPool();
    }();
    return pool;
}

// A pool of `threads` threads for pictures, never destroyed: when the application object goes
// away it drops the work still queued and waits for none that runs (a picture's decoding cannot
// be stopped once Qt's reader has it, and the process ends without it).
QThreadPool* picturePool(int threads) {
    static const bool ends = [] {
        qAddPostRoutine(&endPictureWork);
        return true;
    }();
    Q_UNUSED(ends);
    auto* made = new QThreadPool();
    made->setMaxThreadCount(threads);
    return made;
}

QThreadPool* serialThread() {
    static QThreadPool* const one = picturePool(1);
    return one;
}

QThreadPool* decoders() {
    static QThreadPool* const pool = picturePool(kDecodingThreads);
    return pool;
}

// Queues fn on a picture pool, unless the application is going away.
void startPictureWork(QThreadPool* pool, std::function<void()> fn) {
    const std::lock_guard lock(endingMutex());
    if (!ending) pool->start(std::move(fn));
}
}  // namespace

void endPictureWork() {
    {
        const std::lock_guard lock(endingMutex());
        ending = true;
    }
    // Outside the lock: what the dropped work held goes with it, and may hand nothing over.
    serialThread()->clear();
    decoders()->clear();
}

int leave(int code) {
    if (serialThread()->activeThreadCount() == 0 && decoders()->activeThreadCount() == 0)
        return code;
    std::fflush(nullptr);
    std::_Exit(code);
}

void main(std::function<void()> fn) {
    const std::lock_guard lock(endingMutex());
    if (ending || !QCoreApplication::instance()) return;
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
    startPictureWork(serialThread(), std::move(fn));
}

void decoding(std::function<void()> fn) {
    startPictureWork(decoders(), std::move(fn));
}

bool isMainThread() {
    return QCoreApplication::instance() &&
           QThread::currentThread() == QCoreApplication::instance()->thread();
}

}  // namespace platform::dispatch
