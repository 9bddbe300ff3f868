#pragma once

#include "platform/foundation/Weak.h"

#include <memory>

#include "platform/ui/layout/Geometry.h"

class ZTTopicItem;
class ZTTopicItemView;
namespace platform {
class Button;
}

// What a topic card tells the screen that shows it. Both optional.
class ZTTopicItemViewDelegate : public platform::Trackable {
public:
    virtual ~ZTTopicItemViewDelegate() = default;
    // A photo of the card's grid was tapped.
    virtual void topicItemCellImageDidClick(ZTTopicItemView* view,
                                            const std::shared_ptr<ZTTopicItem>& topicImte,
                                            const platform::IndexPath& imageIndexpath) {
        Q_UNUSED(view);
        Q_UNUSED(topicImte);
        Q_UNUSED(imageIndexpath);
    }
    // A like tap passed the card's throttle (after the card's like handler ran).
    virtual void topicItemCellLikeButtonDidClickWithItemCell(
        ZTTopicItemView* itemCell, const std::shared_ptr<ZTTopicItem>& topicItem,
        platform::Button* sender) {
        Q_UNUSED(itemCell);
        Q_UNUSED(topicItem);
        Q_UNUSED(sender);
    }
};
