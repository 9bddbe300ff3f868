#pragma once

#include <QList>
#include <QWidget>

class QBoxLayout;

namespace platform {

// A row or column of arranged views, each taking its own fixed size along the axis (or sharing
// what is left when it has none), all spanning the stack across the axis, with a spacing between
// them. The stack draws nothing itself: the gaps show what lies behind it.
class StackView : public QWidget {
    Q_OBJECT
public:
    enum class Axis { Horizontal, Vertical };

    explicit StackView(QWidget* parent = nullptr);
    ~StackView() override;

    Axis axis() const { return axis_; }
    void setAxis(Axis axis);
    qreal spacing() const { return spacing_; }
    void setSpacing(qreal spacing);

    // The stack takes the view as its child.
    void addArrangedSubview(QWidget* view);
    void removeArrangedSubview(QWidget* view);
    QList<QWidget*> arrangedSubviews() const { return arranged_; }

private:
    void rebuild();
    QBoxLayout* layout_ = nullptr;
    Axis axis_ = Axis::Horizontal;
    qreal spacing_ = 0;
    QList<QWidget*> arranged_;
};

}  // namespace platform
