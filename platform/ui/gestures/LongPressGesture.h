#pragma once

#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QWidget>

#include "platform/foundation/Clock.h"

namespace platform {

// Recognises a press held on a widget (0.5 s by default, moving at most 10 points). The
// duration runs on the platform clock. Once recognised, the release that follows is kept from
// the widget, so a held button does not also count as a tap.
class LongPressGesture : public QObject {
    Q_OBJECT
public:
    explicit LongPressGesture(QWidget* target, qint64 minimumPressMs = 500);

    qint64 minimumPressDuration() const { return minimumMs_; }
    void setMinimumPressDuration(qint64 ms) { minimumMs_ = ms; }

signals:
    // Where the press is, in the widget's coordinates.
    void recognized(QPointF position);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> target_;
    Timer* timer_;
    qint64 minimumMs_;
    QPointF start_;
    bool pressing_ = false;
    bool fired_ = false;
};

}  // namespace platform
