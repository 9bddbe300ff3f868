/*
 * Builds the shared pieces of the Me screens: a sheet's confirm button, a white block of fixed
 * height, and a menu row. menuRow is made from whiteBlock, so each row gets the white fill and
 * keeps its fixed height. Inside the row a horizontal layout places the icon, the title and the
 * arrow.
 */
#include "me/MeUi.h"

#include <QHBoxLayout>

#include "core/Constant.h"
#include "platform/image/Image.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Font.h"
#include "platform/ui/controls/ImageView.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/layout/ViewAdditions.h"

namespace me {

namespace {
// Measured from the icon's left edge, not its right: the spacing below takes away the icon's
// width.
constexpr int kTitleFromIconPt = look::kWideInsetPt;
}  // namespace

platform::Button* confirmButton(QWidget* parent) {
    auto* confirm = new platform::Button(parent);
    confirm->setObjectName(QStringLiteral("confirmButton"));
    confirm->setTitle(QStringLiteral("确定"));
    confirm->setTitleColor(Constant::themeColor());
    confirm->setBackgroundRole(QPalette::Window);  // a button fills with its Button colour
    look::setBackgroundColor(confirm, Qt::white);
    return confirm;
}

QWidget* whiteBlock(int height, QWidget* parent) {
    auto* block = new QWidget(parent);
    platform::setBackgroundColor(block, Qt::white);
    block->setFixedHeight(height);
    // Fixed, whatever the layout inside would like: a stack of blocks stays as tall as they are.
    block->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    return block;
}

QWidget* menuRow(const QString& iconName, const QString& title, QWidget* parent) {
    QWidget* row = whiteBlock(look::kRowHeightPt, parent);
    const platform::Image iconImage = platform::Image::named(iconName);
    auto* icon = new platform::ImageView(iconImage, row);
    // The size is fixed to the image's natural size so that icon->width() is already known when
    // the spacing is worked out, before any layout has run.
    icon->setFixedSize(iconImage.size().toSize());
    auto* label = new platform::Label(title, row);
    label->setFont(platform::systemFont(look::kTitleFontPt));
    auto* arrow = new platform::ImageView(platform::Image::named(QStringLiteral("sanj")), row);
    arrow->setFixedSize(arrow->sizeHint());

    auto* line = new QHBoxLayout(row);
    // The narrow margin is on the icon's side and the wider one on the arrow's side.
    line->setContentsMargins(look::kNarrowInsetPt, 0, look::kInsetPt, 0);
    line->setSpacing(0);
    line->addWidget(icon, 0, Qt::AlignVCenter);
    // For example, with kTitleFromIconPt at 20 and a 16-wide icon, the gap is 4, so the title
    // starts 20 from the icon's left edge whatever the icon's width.
    line->addSpacing(kTitleFromIconPt - icon->width());
    line->addWidget(label, 0, Qt::AlignVCenter);
    // The stretch takes up all spare width, which pins the arrow to the right margin.
    line->addStretch();
    line->addWidget(arrow, 0, Qt::AlignVCenter);
    return row;
}

}  // namespace me
