// The yardstick of the start-up benchmark: a program linked only to Qt Widgets that shows one
// phone-sized window and, once its first frame is painted, prints when that was (monotonic
// clock, ns) and its peak resident memory, then leaves.
#include <unistd.h>

#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QWidget>
#include <chrono>
#include <cstdio>

namespace {

long long peakRssKb() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').first().toLongLong();
    return -1;
}

class Window : public QWidget {
protected:
    bool event(QEvent* e) override {
        const bool handled = QWidget::event(e);
        if (e->type() == QEvent::UpdateRequest) {
            const auto now = std::chrono::steady_clock::now().time_since_epoch();
            std::printf("PAINTED %lld RSS %lld\n",
                        static_cast<long long>(
                            std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()),
                        peakRssKb());
            std::fflush(stdout);
            _exit(0);
        }
        return handled;
    }
};

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    Window window;
    window.setFixedSize(375, 667);
    window.show();
    return app.exec();
}
