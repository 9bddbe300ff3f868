#pragma once

#include <QColor>
#include <QWidget>

namespace platform {

// The load-progress bar: a thin bar of the tint colour over the given share of its width.
class ProgressView : public QWidget {
    Q_OBJECT
public:
    explicit ProgressView(QWidget* parent = nullptr);
    float progress() const { return progress_; }
    void setProgress(float progress);
    void setTintColor(const QColor& color);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    float progress_ = 0;
    QColor tint_;
};

}  // namespace platform
