#pragma once

#include <functional>

#include "me/ZTBaseMenuItem.h"

namespace platform {
class Label;
}

// A titled white row: the title on the left, an optional second line under it, a right-hand
// view built by a block at the first layout (30 in from the right, centred vertically), the
// arrow unless the style is 1, and a separator along the bottom.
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
    platform::Label* titleView_;
    platform::Label* subLabelView_ = nullptr;
    QWidget* rightView_ = nullptr;
    RightViewBlock setRightViewBlock_;
    RightViewLayoutBlock rightViewLayoutBlock_;
    unsigned style_ = 0;
};
