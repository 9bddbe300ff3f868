#include "me/ZTMenuSectionView.h"

#include "core/Constant.h"
#include "core/ui/UIColorExtension.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"

ZTMenuSectionView::ZTMenuSectionView(QWidget* parent) : ZTBaseMenuItem(parent) {
    titleView_ = new platform::Label(this);
    titleView_->setObjectName(QStringLiteral("titleView"));
    titleView_->setFont(platform::systemFont(14));
    titleView_->setTextColor(UIColorExtension::colorWithRGB(102, 102, 102));
}

ZTMenuSectionView* ZTMenuSectionView::menuSectionWithTitle(const QString& title, double height) {
    auto* section = new ZTMenuSectionView();
    section->titleView_->setText(title);
    section->setHeight(height);
    section->setAutoFillBackground(false);
    return section;
}

void ZTMenuSectionView::layoutSubviews() {
    const QSize s = titleView_->sizeHint();
    titleView_->setGeometry(int(Constant::defaultLeading()), (QWidget::height() - s.height()) / 2,
                            s.width(), s.height());
    ZTBaseMenuItem::layoutSubviews();
}
