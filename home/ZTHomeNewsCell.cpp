#include "home/ZTHomeNewsCell.h"

#include "core/Constant.h"
#include "core/model/ZTNews.h"
#include "core/ui/UIColorExtension.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/ViewAdditions.h"

namespace {
constexpr qreal kTitleFont = 14;
constexpr qreal kFromFont = 12;
constexpr int kTitleTop = 13;
constexpr int kFromGap = 5;
constexpr int kInset = 10;
constexpr int kSeparatorHeight = 1;
}  // namespace

ZTHomeNewsCell::ZTHomeNewsCell(const QString& reuseIdentifier, QWidget* parent)
    : platform::TableViewCell(reuseIdentifier, parent),
      titleLabel_(new platform::Label(contentView())),
      formLabel_(new platform::Label(contentView())),
      seperator_(new QWidget(contentView())) {
    titleLabel_->setObjectName(QStringLiteral("titleLabel"));
    titleLabel_->setFont(platform::systemFont(kTitleFont));
    formLabel_->setObjectName(QStringLiteral("formLabel"));
    formLabel_->setFont(platform::systemFont(kFromFont));
    formLabel_->setTextColor(UIColorExtension::colorWithRGB(102, 102, 102));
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
    const int w = width() - 2 * kInset;
    const int titleHeight = titleLabel_->fontMetrics().height();
    titleLabel_->setGeometry(kInset, kTitleTop, w, titleHeight);
    formLabel_->setGeometry(kInset, kTitleTop + titleHeight + kFromGap, w,
                            formLabel_->fontMetrics().height());
    seperator_->setGeometry(kInset, height() - kSeparatorHeight, w, kSeparatorHeight);
}
