/*
 * The education section's header row: a title label on the left and an add button on the right,
 * each made the first time its getter is called. layoutSubviews places both by frames, centred
 * vertically, each inset by defaultLeading from its own side. It then hands over to the base row,
 * which places the arrow if one was made.
 */
#include "me/ZTAddAcademicSectionItem.h"

#include "core/Constant.h"
#include "core/ui/Look.h"
#include "platform/image/Image.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Font.h"
#include "platform/ui/controls/Label.h"

namespace {
constexpr double kHeightPt = 50;
}  // namespace

ZTAddAcademicSectionItem::ZTAddAcademicSectionItem(QWidget* parent) : ZTBaseMenuItem(parent) {
    setHeight(kHeightPt);
    // The getters are called here only to create both children, so that they exist before the
    // first layout.
    titleView();
    addAcademicButton();
}

platform::Button* ZTAddAcademicSectionItem::addAcademicButton() {
    if (!addAcademicButton_) {
        addAcademicButton_ = new platform::Button(this);
        addAcademicButton_->setObjectName(QStringLiteral("addAcademicButton"));
        addAcademicButton_->setTitle(QStringLiteral("添加学习经历"));
        addAcademicButton_->setTitleColor(Constant::themeColor());
        addAcademicButton_->setTitleFont(platform::systemFont(look::kTitleFontPt));
        addAcademicButton_->setImage(platform::Image::named(QStringLiteral("blue_plus")));
    }
    return addAcademicButton_;
}

platform::Label* ZTAddAcademicSectionItem::titleView() {
    if (!titleView_) {
        titleView_ = new platform::Label(QStringLiteral("学历经历"), this);
        titleView_->setFont(platform::systemFont(look::kBodyFontPt));
        titleView_->setTextColor(look::secondaryTextColor());
    }
    return titleView_;
}

void ZTAddAcademicSectionItem::layoutSubviews() {
    const int h = QWidget::height();
    const int leading = int(Constant::defaultLeading());
    const QSize t = titleView()->sizeHint();
    // The title is centred vertically: with a 50-high row and a 20-high title, y is (50 - 20) / 2
    // = 15.
    titleView()->setGeometry(leading, (h - t.height()) / 2, t.width(), t.height());
    const QSize b = addAcademicButton()->sizeHint();
    // The button's right edge is defaultLeading in from the row's right edge, the same inset the
    // title keeps on the left.
    addAcademicButton()->setGeometry(width() - leading - b.width(), (h - b.height()) / 2, b.width(),
                                     b.height());
    ZTBaseMenuItem::layoutSubviews();
}
