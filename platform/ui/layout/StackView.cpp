/*
 * Lays out arranged child views in a QBoxLayout whose direction follows the axis and whose spacing
 * is the rounded spacing value.
 */
#include "platform/ui/layout/StackView.h"

#include <QBoxLayout>

namespace platform {

StackView::StackView(QWidget* parent) : QWidget(parent) {
    layout_ = new QBoxLayout(QBoxLayout::LeftToRight, this);
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(0);
}

StackView::~StackView() = default;

void StackView::setAxis(Axis axis) {
    axis_ = axis;
    layout_->setDirection(axis == Axis::Vertical ? QBoxLayout::TopToBottom
                                                 : QBoxLayout::LeftToRight);
}

void StackView::setSpacing(qreal spacing) {
    spacing_ = spacing;
    // The layout takes whole points: 7.5 becomes 8.
    layout_->setSpacing(int(std::round(spacing)));
}

void StackView::addArrangedSubview(QWidget* view) {
    // Null and already arranged views are ignored, so each view appears once.
    if (!view || arranged_.contains(view)) return;
    arranged_.append(view);
    view->setParent(this);
    layout_->addWidget(view);
    view->show();
}

void StackView::removeArrangedSubview(QWidget* view) {
    // A view that isn't arranged here is ignored.
    if (!arranged_.removeAll(view)) return;
    layout_->removeWidget(view);
}

}  // namespace platform
