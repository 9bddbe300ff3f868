/*
 * When the environment variable CAMPUS_REPORT_FIRST_PAINT is "home" or "welcome", an
 * application-wide event filter watches every paint event. The first paint of a widget belonging
 * to that screen queues a report, so the report runs after the paint has finished. The report
 * prints a steady-clock time in nanoseconds and the peak resident memory, then flushes pending
 * writes and ends the process.
 */
#include "app/FirstScreenReport.h"

#include <unistd.h>

#include <QApplication>
#include <QEvent>
#include <QFile>
#include <chrono>
#include <cstdio>

#include "app/ZTIndexController.h"
#include "core/cache/ZTSQLitManager.h"
#include "home/ZTHomeNewsCell.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/screens/Window.h"

namespace {

long long peakRssKb() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').first().toLongLong();
    return -1;
}

// Marks the frame that first paints the screen asked for, and reports after it.
class FirstScreenReport : public QObject {
public:
    FirstScreenReport(QString screen, QObject* parent)
        : QObject(parent), screen_(std::move(screen)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // reported_ makes only the first matching paint count.
        if (event->type() == QEvent::Paint && !reported_ && watched->isWidgetType() &&
            isOnScreen(static_cast<QWidget*>(watched))) {
            reported_ = true;
            QMetaObject::invokeMethod(this, &FirstScreenReport::report, Qt::QueuedConnection);
        }
        // Returning false lets every paint go on normally.
        return false;
    }

private:
    bool isOnScreen(const QWidget* widget) const {
        // For "home", the widget must be a news cell or lie inside one.
        if (screen_ == QLatin1String("home")) {
            for (const QObject* o = widget; o; o = o->parent())
                if (qobject_cast<const ZTHomeNewsCell*>(o)) return true;
            return false;
        }
        const platform::Window* window = platform::Window::keyWindow();
        const auto* welcome =
            window ? qobject_cast<ZTIndexController*>(window->rootViewController()) : nullptr;
        // For "welcome", the key window's root must be the welcome screen with its view already
        // loaded.
        if (!welcome || !welcome->isViewLoaded()) return false;
        const QWidget* view = const_cast<ZTIndexController*>(welcome)->view();
        return widget == view || view->isAncestorOf(widget);
    }
    static void report() {
        const auto now = std::chrono::steady_clock::now().time_since_epoch();
        std::printf("PAINTED %lld RSS %lld\n",
                    static_cast<long long>(
                        std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()),
                    peakRssKb());
        // Output is flushed by hand because _exit skips the stdio flush and atexit handlers.
        std::fflush(stdout);
        // What the start wrote in the background reaches its files first, so that the next
        // start finds those of a student who used the application before.
        platform::UserDefaults::standard().synchronize();
        if (platform::DatabaseQueue* cache = ZTSQLitManager::sharemanager().queue())
            cache->inDatabase([](platform::Database&) {});
        _exit(0);
    }

    QString screen_;
    bool reported_ = false;
};

}  // namespace

void reportFirstScreenWhenAsked(QApplication& app) {
    const QString screen = qEnvironmentVariable("CAMPUS_REPORT_FIRST_PAINT");
    if (screen != QLatin1String("home") && screen != QLatin1String("welcome")) return;
    // The filter is parented to the application, which owns it.
    app.installEventFilter(new FirstScreenReport(screen, &app));
}
