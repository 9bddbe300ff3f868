#include "square/ZTSquareNewInfoReplyCell.h"

#include <cmath>

#include "core/model/ZTSquareNewInfoItem.h"
#include "core/ui/Look.h"
#include "platform/foundation/Log.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Font.h"
#include "platform/ui/controls/Label.h"
#include "square/ZTReplyText.h"

ZTSquareNewInfoReplyCell::ZTSquareNewInfoReplyCell(const QString& reuseIdentifier, QWidget* parent)
    : ZTSquareNewInfoBaseCell(reuseIdentifier, parent),
      textView_(new platform::Label(contentView())) {
    textView_->setObjectName(QStringLiteral("textView"));
    textView_->setNumberOfLines(0);
    textView_->setAttribute(Qt::WA_TransparentForMouseEvents);
    setupConstract();
}

void ZTSquareNewInfoReplyCell::bindModel(const std::shared_ptr<ZTSquareNewInfoItem>& item) {
    ZTSquareNewInfoBaseCell::bindModel(item);
    if (!item) return;
    textView_->setFont(
        platform::systemFont(isSmallScreen() ? look::kBodyFontPt : look::kTitleFontPt));
    zt_square::setReplyText(textView_, QStringLiteral("回复"), item->targetAccountName,
                            item->content);
    setupConstract();
    platform::log(QStringLiteral("~~~~~~~~content=%1").arg(item->content));
}

void ZTSquareNewInfoReplyCell::setupConstract() {
    ZTSquareNewInfoBaseCell::setupConstract();
    const QPoint origin = ownViewOrigin();
    // Reaches 10 under the student's avatar.
    const int right = myAvator()->x() + 10;
    // As high as the text needs at the width the view really has: a box measured for another
    // width cuts a long text at both ends.
    const int width = std::max(0, right - origin.x());
    textView_->setGeometry(origin.x(), origin.y(), width, textView_->heightForWidth(width));
}
