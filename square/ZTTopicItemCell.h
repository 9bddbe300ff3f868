#pragma once

#include <memory>

#include "platform/ui/lists/TableViewCell.h"

class ZTTopicItem;
class ZTTopicItemView;

// A feed row: one topic card over the grey of the gap above its panel.
class ZTTopicItemCell : public platform::TableViewCell {
    Q_OBJECT
public:
    explicit ZTTopicItemCell(const QString& reuseIdentifier = QString(), QWidget* parent = nullptr);

    ZTTopicItemView* topicItemView() const { return topicItemView_; }
    // The bound topic; the feed's list holds it.
    std::shared_ptr<ZTTopicItem> topicItem() const { return topicItem_.lock(); }

    void bindModel(const std::shared_ptr<ZTTopicItem>& topicItem);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    ZTTopicItemView* topicItemView_;
    std::weak_ptr<ZTTopicItem> topicItem_;
};
