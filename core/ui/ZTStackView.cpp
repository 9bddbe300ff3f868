/*
 * Builds a vertical pair of white settings rows, each fixed at the row height, with spacing
 * between them through which the group's background shows. Titles are handed to the rows on each
 * paint.
 */
#include "core/ui/ZTStackView.h"

#include "core/ui/Look.h"
#include "core/ui/ZTSetUpView.h"

namespace {
void makeRow(ZTSetUpView* row) {
    look::setBackgroundColor(row, Qt::white);
    row->setFixedHeight(look::kRowHeightPt);
}
}  // namespace

ZTStackView::ZTStackView(const QRect& frame, QWidget* parent) : platform::StackView(parent) {
    setAxis(Axis::Vertical);
    setSpacing(look::kSeparatorPt);  // the group's background shows as the line
    aboveView_ = new ZTSetUpView();
    addArrangedSubview(aboveView_);
    makeRow(aboveView_);
    belowView_ = new ZTSetUpView();
    addArrangedSubview(belowView_);
    makeRow(belowView_);
    // A default QRect is invalid, so the default frame leaves the geometry untouched.
    if (frame.isValid()) setGeometry(frame);
}

void ZTStackView::paintEvent(QPaintEvent* event) {
    platform::StackView::paintEvent(event);
    // This only stores the title; the row copies it into its label on its own next paint.
    aboveView_->setTitleText(aboveText_);
    belowView_->setTitleText(belowText_);
}
