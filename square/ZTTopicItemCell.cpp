/*
 * A feed row showing one topic card: the card fills the cell's content view, and binding hands the
 * topic to the card while the cell keeps only a weak reference to it.
 */
#include "square/ZTTopicItemCell.h"

#include "core/Constant.h"
#include "square/ZTTopicItemView.h"

ZTTopicItemCell::ZTTopicItemCell(const QString& reuseIdentifier, QWidget* parent)
    : platform::TableViewCell(reuseIdentifier, parent),
      topicItemView_(new ZTTopicItemView(contentView())) {
    setBackgroundColor(Constant::grayColor());
}

void ZTTopicItemCell::bindModel(const std::shared_ptr<ZTTopicItem>& topicItem) {
    topicItem_ = topicItem;
    topicItemView_->bindModelWithTopicItem(topicItem);
}

void ZTTopicItemCell::resizeEvent(QResizeEvent* event) {
    platform::TableViewCell::resizeEvent(event);
    topicItemView_->setGeometry(contentView()->rect());
}
