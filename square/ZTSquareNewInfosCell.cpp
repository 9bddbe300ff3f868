/*
 * Builds the new-messages header: one white-titled button that bind gives stretchable normal and
 * pressed backgrounds plus a count title. The button keeps its natural width and a fixed 34-point
 * height, and is centred again after every bind and every resize. A click is passed on to the
 * delegate, which is held weakly and checked before each call.
 */
#include "square/ZTSquareNewInfosCell.h"

#include "core/ui/Look.h"
#include "core/ui/UIImageCommon.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Font.h"

namespace {
// The interface file's layout of the button.
constexpr double kButtonHeight = 34;
}  // namespace

ZTSquareNewInfosCell::ZTSquareNewInfosCell(QWidget* parent)
    : QWidget(parent), infoButton_(new platform::Button(this)) {
    infoButton_->setObjectName(QStringLiteral("infoButton"));
    infoButton_->setTitleFont(platform::systemFont(look::kBodyFontPt));
    infoButton_->setTitleColor(Qt::white);
    connect(infoButton_, &platform::Button::clicked, this, &ZTSquareNewInfosCell::infoButtonClick);
}

ZTSquareNewInfosCell* ZTSquareNewInfosCell::fromInterfaceFile(QWidget* parent) {
    auto* cell = new ZTSquareNewInfosCell(parent);
    cell->setObjectName(QStringLiteral("ZTSquareNewInfosCell"));
    return cell;
}

QString ZTSquareNewInfosCell::titleForCount(qint64 count) {
    // For example, a count of 5 gives "   5条新消息   "; the spaces pad the title on both sides.
    return QStringLiteral("   %1条新消息   ").arg(count);
}

void ZTSquareNewInfosCell::bind(qint64 count) {
    infoButton_->setBackgroundImage(
        UIImageCommon::imageNamedWithCapInsets(QStringLiteral("newInfo")),
        platform::Button::Normal);
    infoButton_->setBackgroundImage(
        UIImageCommon::imageNamedWithCapInsets(QStringLiteral("newInfo_press")),
        platform::Button::Highlighted);
    infoButton_->setTitle(titleForCount(count));
    // Centred again here because a new title can change the button's natural width.
    centreButton();
}

void ZTSquareNewInfosCell::infoButtonClick() {
    // With no delegate, or one that is gone, the click does nothing.
    if (delegate_) delegate_->squareNewInfosCellClick(this);
}

void ZTSquareNewInfosCell::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    centreButton();
}

void ZTSquareNewInfosCell::centreButton() {
    const int w = infoButton_->sizeHint().width();
    const int h = int(kButtonHeight);
    // For example, a 375×60 header and a 120-wide button give x = (375−120)/2 = 127 and y =
    // (60−34)/2 = 13. A button wider than the header gets a negative x and overhangs both sides.
    infoButton_->setGeometry((width() - w) / 2, (height() - h) / 2, w, h);
}
