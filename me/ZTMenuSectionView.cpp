/*
 * A section title row. The constructor styles a grey label, and the factory sets its text and the
 * row's height and turns background filling off so the stack's background shows through. Each
 * layout places the label at its natural size, at the default leading, centred vertically.
 */
#include "me/ZTMenuSectionView.h"

#include "core/Constant.h"
#include "core/ui/Look.h"
#include "platform/ui/controls/Font.h"
#include "platform/ui/controls/Label.h"

ZTMenuSectionView::ZTMenuSectionView(QWidget* parent) : ZTBaseMenuItem(parent) {
    titleView_ = new platform::Label(this);
    titleView_->setObjectName(QStringLiteral("titleView"));
    titleView_->setFont(platform::systemFont(look::kBodyFontPt));
    titleView_->setTextColor(look::secondaryTextColor());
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
    // For example, a 20-high title in a 40-high section sits at y = (40 - 20) / 2 = 10.
    titleView_->setGeometry(int(Constant::defaultLeading()), (QWidget::height() - s.height()) / 2,
                            s.width(), s.height());
    ZTBaseMenuItem::layoutSubviews();
}
