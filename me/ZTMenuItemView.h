#pragma once

#include <functional>

#include "me/ZTBaseMenuItem.h"

namespace platform {
class Label;
}

// A titled white row: the title on the left, an optional second line under it, a right-hand
// view built by a block at the first layout (30 in from the right, centred vertically; as large
// as its builder made it, else as its size hint, unless the layout block sizes it), the arrow
// unless the style is 1, and a separator along the bottom.
//
// A right-hand label (the row's value) that no layout block sizes is fitted at every layout, so
// after a change of its text (then call layoutSubviews) as at the first layout: as wide as its
// text on one line, at most the row's free width (from the title to its place; less when the
// label has a maximum width) and in as many lines of that width as its text needs and the row
// holds; the last line shown ends in "…" when the text goes on.
class ZTMenuItemView : public ZTBaseMenuItem {
    Q_OBJECT
public:
    using RightViewBlock = std::function<QWidget*()>;
    // Adds to the right-hand view's placement: it may set the view's size.
    using RightViewLayoutBlock = std::function<void(QWidget* rightView)>;

    explicit ZTMenuItemView(QWidget* parent = nullptr);

    static ZTMenuItemView* menuItemViewWithTitle(const QString& title, double height,
                                                 RightViewBlock rightViewBlock,
                                                 RightViewLayoutBlock rightViewLayout,
                                                 ClickBlock handler);
    static ZTMenuItemView* menuItemViewWithTitle(const QString& title, double height,
                                                 RightViewBlock rightViewBlock, ClickBlock handler);

    // 1: no arrow; anything else: the arrow.
    ZTMenuItemView* setIndicatorStyle(unsigned style);
    unsigned style() const { return style_; }
    ZTMenuItemView* setMenuItemTitle(const QString& title);
    // The first call makes the second line; every call sets its text.
    ZTMenuItemView* setSubLabelText(const QString& text);

    platform::Label* titleView() const { return titleView_; }
    platform::Label* subLabelView() const { return subLabelView_; }
    // Null until the row's first layout (or when it has no builder).
    QWidget* rightView() const { return rightView_; }

    void layoutSubviews() override;

private:
    // Sizes the value to the row (see above).
    void fitValue(platform::Label* value);

    platform::Label* titleView_;
    platform::Label* subLabelView_ = nullptr;
    QWidget* rightView_ = nullptr;
    RightViewBlock setRightViewBlock_;
    RightViewLayoutBlock rightViewLayoutBlock_;
    unsigned style_ = 0;
    // The lines the value asked for when it was built (0: as many as it needs).
    int valueLines_ = 1;
};
