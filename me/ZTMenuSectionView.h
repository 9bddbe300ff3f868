#pragma once

#include "me/ZTBaseMenuItem.h"

namespace platform {
class Label;
}

// A section title between the groups of a menu stack: grey text on the page's background, no
// separator, no arrow, no tap action.
class ZTMenuSectionView : public ZTBaseMenuItem {
    Q_OBJECT
public:
    explicit ZTMenuSectionView(QWidget* parent = nullptr);
    static ZTMenuSectionView* menuSectionWithTitle(const QString& title, double height);

    platform::Label* titleView() const { return titleView_; }

    void layoutSubviews() override;

private:
    platform::Label* titleView_;
};
