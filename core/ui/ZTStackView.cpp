#include "core/ui/ZTStackView.h"

#include "core/ui/ZTSetUpView.h"

namespace {
void makeRow(ZTSetUpView* row) {
    row->setAutoFillBackground(true);
    QPalette p = row->palette();
    p.setColor(QPalette::Window, Qt::white);
    row->setPalette(p);
    row->setFixedHeight(44);
}
}  // namespace

ZTStackView::ZTStackView(const QRect& frame, QWidget* parent) : platform::StackView(parent) {
    setAxis(Axis::Vertical);
    setSpacing(1);
    aboveView_ = new ZTSetUpView();
    addArrangedSubview(aboveView_);
    makeRow(aboveView_);
    belowView_ = new ZTSetUpView();
    addArrangedSubview(belowView_);
    makeRow(belowView_);
    if (frame.isValid()) setGeometry(frame);
}

void ZTStackView::paintEvent(QPaintEvent* event) {
    platform::StackView::paintEvent(event);
    aboveView_->setTitleText(aboveText_);
    belowView_->setTitleText(belowText_);
}
