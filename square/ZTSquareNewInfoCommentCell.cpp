#include "square/ZTSquareNewInfoCommentCell.h"

#include <cmath>

#include "core/model/ZTSquareNewInfoItem.h"
#include "core/ui/Look.h"
#include "platform/foundation/Log.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Font.h"
#include "platform/ui/controls/Label.h"

ZTSquareNewInfoCommentCell::ZTSquareNewInfoCommentCell(const QString& reuseIdentifier,
                                                       QWidget* parent)
    : ZTSquareNewInfoBaseCell(reuseIdentifier, parent),
      replayCommentView_(new platform::Label(contentView())) {
    replayCommentView_->setObjectName(QStringLiteral("replayCommentView"));
    replayCommentView_->setNumberOfLines(0);
    setupConstract();
}

void ZTSquareNewInfoCommentCell::bindModel(const std::shared_ptr<ZTSquareNewInfoItem>& item) {
    ZTSquareNewInfoBaseCell::bindModel(item);
    if (!item) return;
    replayCommentView_->setFont(
        platform::systemFont(isSmallScreen() ? look::kCaptionFontPt : look::kTitleFontPt));
    replayCommentView_->setText(item->content);
    setupConstract();
    platform::log(QStringLiteral("~~~~~~~~content=%1").arg(item->content));
}

void ZTSquareNewInfoCommentCell::setupConstract() {
    ZTSquareNewInfoBaseCell::setupConstract();
    const QPoint origin = ownViewOrigin();
    // Up to 10 left of the student's avatar.
    const int right = myAvator()->x() - 10;
    // As high as the text needs at the width the view really has: a box measured for another
    // width cuts a long text at both ends.
    const int width = std::max(0, right - origin.x());
    replayCommentView_->setGeometry(origin.x(), origin.y(), width,
                                    replayCommentView_->heightForWidth(width));
}
