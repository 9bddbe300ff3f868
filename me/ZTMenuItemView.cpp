/*
 * Lays out a titled menu row. The factory stores the right-hand builder, the layout block and the
 * tap handler, then sets the title, height and arrow. The right-hand view itself is only built
 * inside layoutSubviews, once the row has a real size from its stack, so every block is already in
 * place when the builder runs. Each later layout centres the title (with any second line), refits
 * a plain label value through fitValue, and pins the right-hand view to the trailing edge before
 * the base class lays out its own parts.
 */
#include "me/ZTMenuItemView.h"

#include <algorithm>

#include "core/Constant.h"
#include "core/ui/Look.h"
#include "me/MeUi.h"
#include "platform/ui/controls/Font.h"
#include "platform/ui/controls/ImageView.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/controls/TextMeasure.h"

namespace {
// The vertical gap between the title and the second line under it.
constexpr int kSubLabelGapPt = 2;
// Between the title and the value.
constexpr int kValueGapPt = look::kSmallGapPt;
}  // namespace

ZTMenuItemView::ZTMenuItemView(QWidget* parent) : ZTBaseMenuItem(parent) {
    look::setBackgroundColor(this, Qt::white);
    titleView_ = new platform::Label(this);
    titleView_->setObjectName(QStringLiteral("titleView"));
    titleView_->setFont(platform::systemFont(look::kLabelFontPt));
    look::addBottomSeparator(this);
}

ZTMenuItemView* ZTMenuItemView::menuItemViewWithTitle(const QString& title, double height,
                                                      RightViewBlock rightViewBlock,
                                                      RightViewLayoutBlock rightViewLayout,
                                                      ClickBlock handler) {
    auto* row = new ZTMenuItemView();
    row->setRightViewBlock_ = std::move(rightViewBlock);
    row->registerClickBlock(std::move(handler));
    // The layoutSubviews call inside setMenuItemTitle returns early here because the new row has
    // not been resized yet. So the right-hand view is not built before its layout block is stored
    // below.
    row->setMenuItemTitle(title);
    row->setHeight(height);
    row->rightViewLayoutBlock_ = std::move(rightViewLayout);
    // Style 0 means the arrow, so every row from the factory starts with one.
    row->setIndicatorStyle(0);
    return row;
}

ZTMenuItemView* ZTMenuItemView::menuItemViewWithTitle(const QString& title, double height,
                                                      RightViewBlock rightViewBlock,
                                                      ClickBlock handler) {
    // The same row with no layout block, so a label value is fitted by fitValue at every layout.
    return menuItemViewWithTitle(title, height, std::move(rightViewBlock), {}, std::move(handler));
}

ZTMenuItemView* ZTMenuItemView::setIndicatorStyle(unsigned style) {
    style_ = style;
    // Only style 1 removes the arrow; any other value creates it.
    if (style == 1)
        removeIndicatorView();
    else
        initIndicatorView();
    return this;
}

ZTMenuItemView* ZTMenuItemView::setMenuItemTitle(const QString& title) {
    titleView_->setText(title);
    layoutSubviews();
    return this;
}

ZTMenuItemView* ZTMenuItemView::setSubLabelText(const QString& text) {
    if (!subLabelView_) {
        subLabelView_ = new platform::Label(this);
        subLabelView_->setObjectName(QStringLiteral("subLabelView"));
        subLabelView_->setFont(platform::systemFont(look::kCaptionFontPt));
        subLabelView_->setTextColor(look::secondaryTextColor());
        // The label is shown explicitly because it may be added after the row is already visible,
        // and Qt leaves such children hidden.
        subLabelView_->show();
    }
    subLabelView_->setText(text);
    layoutSubviews();
    return this;
}

void ZTMenuItemView::layoutSubviews() {
    const int w = width();
    const int h = QWidget::height();
    // Not placed yet (a new row has Qt's default size): the right-hand view waits for the row's
    // first layout in its stack, after the creator has handed over every block.
    if (!testAttribute(Qt::WA_Resized) || w <= 0) return;
    // The builder runs until it returns a view and never again afterwards. If it returns null, it
    // is called again at the next layout.
    if (setRightViewBlock_ && !rightView_) {
        rightView_ = setRightViewBlock_();
        if (rightView_) {
            // A view its builder gave a size keeps it (the avatar's 48 x 48 circle, whatever the
            // picture's size); any other takes the size it asks for.
            const bool sized = rightView_->testAttribute(Qt::WA_Resized);
            // The attribute is read before reparenting, so only a size the builder itself set
            // counts as given.
            rightView_->setParent(this);
            if (!sized) rightView_->resize(rightView_->sizeHint());
            if (rightViewLayoutBlock_) rightViewLayoutBlock_(rightView_);
            if (auto* value = qobject_cast<platform::Label*>(rightView_))
                valueLines_ = value->numberOfLines();
            rightView_->show();
        }
    }
    const int leading = int(Constant::defaultLeading());
    const QSize title = titleView_->sizeHint();
    // The title is centred; with a second line under it the two are centred together, so the
    // second line stays inside the row.
    const QSize sub = subLabelView_ ? subLabelView_->sizeHint() : QSize();
    const int block =
        subLabelView_ ? title.height() + kSubLabelGapPt + sub.height() : title.height();
    titleView_->setGeometry(leading, (h - block) / 2, title.width(), title.height());
    if (subLabelView_) {
        // geometry().bottom() is top + height - 1, hence the + 1 before the gap.
        subLabelView_->setGeometry(leading, titleView_->geometry().bottom() + 1 + kSubLabelGapPt,
                                   sub.width(), sub.height());
    }
    if (rightView_) {
        auto* value = qobject_cast<platform::Label*>(rightView_);
        // A value placed by a layout block keeps that block's size; only a bare label is refitted.
        if (value && !rightViewLayoutBlock_) fitValue(value);
        const QSize s = rightView_->size();
        // The view is centred vertically: (h - its height) / 2.
        rightView_->move(w - me::kRightViewTrailingPt - s.width(), (h - s.height()) / 2);
    }
    ZTBaseMenuItem::layoutSubviews();
}

void ZTMenuItemView::fitValue(platform::Label* value) {
    // The value may start only after whichever of the title and the second line reaches further
    // right.
    int left = titleView_->geometry().right() + 1;
    if (subLabelView_) left = std::max(left, subLabelView_->geometry().right() + 1);
    // The free width is clamped at 0, so a title that fills the row gives the value no width
    // rather than a negative one.
    const int free = std::max(0, width() - me::kRightViewTrailingPt - left - kValueGapPt);
    // For example, text 200 wide, free width 150 and no maximum set gives a width of 150.
    const int w = std::min({value->sizeHint().width(), free, value->maximumWidth()});
    if (valueLines_ != 1) {
        const qreal line = platform::measureText(QStringLiteral(" "), value->font(), 0, 1).height();
        // The line height is measured with one space in the value's font. The row holds height /
        // line whole lines, and never fewer than 1.
        const int held = std::max(1, int(QWidget::height() / line));
        // For example, a 60-high row with 20-high lines holds 3 lines. A label built with 0 gets
        // 3; one built with 2 gets 2.
        value->setNumberOfLines(valueLines_ == 0 ? held : std::min(valueLines_, held));
    }
    // The height follows from the chosen width at that line count.
    value->resize(w, value->heightForWidth(w));
}
