/*
 * Builds one news row: a body-font title, a caption-font source line in the secondary text colour,
 * and a grey separator, all children of the content view. bindModel fills both labels from a news
 * item and reset blanks them. resizeEvent places all three children on every resize, and each
 * label is one line of its own font tall.
 */
#include "home/ZTHomeNewsCell.h"

#include "core/Constant.h"
#include "core/model/ZTNews.h"
#include "core/ui/Look.h"
#include "platform/ui/controls/Font.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/layout/ViewAdditions.h"

namespace {
// Gap from the cell's top to the title; the source line's position is measured from it.
constexpr int kTitleTopPt = 13;
}  // namespace

ZTHomeNewsCell::ZTHomeNewsCell(const QString& reuseIdentifier, QWidget* parent)
    : platform::TableViewCell(reuseIdentifier, parent),
      titleLabel_(new platform::Label(contentView())),
      formLabel_(new platform::Label(contentView())),
      seperator_(new QWidget(contentView())) {
    titleLabel_->setObjectName(QStringLiteral("titleLabel"));
    titleLabel_->setFont(platform::systemFont(look::kBodyFontPt));
    formLabel_->setObjectName(QStringLiteral("formLabel"));
    formLabel_->setFont(platform::systemFont(look::kCaptionFontPt));
    formLabel_->setTextColor(look::secondaryTextColor());
    seperator_->setObjectName(QStringLiteral("seperator"));
    platform::setBackgroundColor(seperator_, Constant::grayColor());
}

QString ZTHomeNewsCell::fromLine(const QString& from, const QString& time) {
    return QStringLiteral("来自 %1 %2").arg(from, time);
}

void ZTHomeNewsCell::reset() {
    titleLabel_->setText(QStringLiteral(""));
    formLabel_->setText(QStringLiteral(""));
}

void ZTHomeNewsCell::bindModel(const ZTNews& news) {
    titleLabel_->setText(news.title);
    formLabel_->setText(fromLine(news.from, news.time));
}

void ZTHomeNewsCell::resizeEvent(QResizeEvent* event) {
    platform::TableViewCell::resizeEvent(event);
    // All three children share this width: the cell's width less the narrow inset on both sides.
    const int w = width() - 2 * look::kNarrowInsetPt;
    const int titleHeight = titleLabel_->fontMetrics().height();
    titleLabel_->setGeometry(look::kNarrowInsetPt, kTitleTopPt, w, titleHeight);
    // The source line starts below one title line plus the small gap.
    formLabel_->setGeometry(look::kNarrowInsetPt, kTitleTopPt + titleHeight + look::kSmallGapPt, w,
                            formLabel_->fontMetrics().height());
    // The separator sits flush with the cell's bottom edge, so it follows the cell's height.
    seperator_->setGeometry(look::kNarrowInsetPt, height() - look::kSeparatorPt, w,
                            look::kSeparatorPt);
}
