// The yardstick of the start-up benchmark: a program linked only to Qt Widgets that shows one
// phone-sized window with one Chinese label and, once the frame that first paints the label has
// ended, prints when that was (monotonic clock, ns) and its peak resident memory, then leaves.
// The label's paint event marks the frame; the report is queued behind it, as the application's
// is (app/FirstScreenReport.cpp), so both stop the clock at the same point of a frame.
#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

#include "bench/bare/PaintedReport.h"

namespace {

class Label : public QLabel {
public:
    using QLabel::QLabel;

protected:
    void paintEvent(QPaintEvent* e) override {
        QLabel::paintEvent(e);
        if (reported_) return;
        reported_ = true;
        QMetaObject::invokeMethod(qApp, &zt::bench::reportPaintedAndLeave, Qt::QueuedConnection);
    }

private:
    bool reported_ = false;
};

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.setFixedSize(375, 667);
    auto* layout = new QVBoxLayout(&window);
    auto* label = new Label(QStringLiteral("欢迎使用校园网络"), &window);
    label->setAlignment(Qt::AlignCenter);
    layout->addWidget(label);
    window.show();
    return app.exec();
}
