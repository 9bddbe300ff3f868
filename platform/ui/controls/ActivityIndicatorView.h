#pragma once

#include <QColor>
#include <QWidget>

namespace platform {

class Timer;

// The spinning wheel of twelve spokes that tells a person the application is busy. It turns on
// the platform clock while animating and hides itself when stopped (unless told otherwise).
class ActivityIndicatorView : public QWidget {
    Q_OBJECT
public:
    explicit ActivityIndicatorView(QWidget* parent = nullptr);

    void startAnimating();
    void stopAnimating();
    bool isAnimating() const { return animating_; }
    bool hidesWhenStopped() const { return hidesWhenStopped_; }
    void setHidesWhenStopped(bool hides);
    QColor color() const { return color_; }
    void setColor(const QColor& color);
    // The spoke drawn brightest, 0 to 11 (it moves on while animating).
    int step() const { return step_; }

    QSize sizeHint() const override { return QSize(37, 37); }

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    Timer* timer_;
    QColor color_ = QColor(255, 255, 255);
    bool animating_ = false;
    bool hidesWhenStopped_ = true;
    int step_ = 0;
};

}  // namespace platform
