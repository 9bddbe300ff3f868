#pragma once

#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QWidget>

namespace platform {

// Recognises a drag on a view: a press that moves more than kMinimumMovement points. It watches
// the view without taking its events (presses that its children leave to it), so the view and
// its children behave as without it. Owned by the view.
class PanGesture : public QObject {
    Q_OBJECT
public:
    static constexpr qreal kMinimumMovement = 10;
    enum class State { Began, Changed, Ended };

    explicit PanGesture(QWidget* view);
    QWidget* view() const { return view_.data(); }

signals:
    // How far the finger moved since the press, in points; Began once, Changed on each move
    // after it, Ended when it lifts.
    void recognized(platform::PanGesture::State state, QPointF translation);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> view_;
    bool pressing_ = false;
    bool panning_ = false;
    QPointF start_;
};

}  // namespace platform
