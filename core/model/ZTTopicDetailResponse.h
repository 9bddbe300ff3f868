#pragma once

#include <QImage>
#include <QList>
#include <memory>
#include <optional>

#include "core/model/ZTBaseResponseModel.h"
#include "core/model/ZTTopicDetail.h"
#include "core/model/ZTTopicDetailAccount.h"
#include "core/model/ZTTopicDetailCommentItem.h"
#include "core/model/ZTTopicDetailLikeItem.h"
#include "core/model/ZTTopicItem.h"

// The reply of "GetTopic": a topic with its author, likers and comments. The detail screen
// edits the likers in place and replaces the comments when it sends one.
class ZTTopicDetailResponse : public ZTBaseResponseModel {
    PLATFORM_JSON_MODEL(ZTTopicDetailResponse)
    std::shared_ptr<ZTTopicDetail> topic;
    std::shared_ptr<ZTTopicDetailAccount> topicAccount;
    platform::ModelList<ZTTopicDetailLikeItem> likeAccountItems;
    platform::ModelList<ZTTopicDetailCommentItem> commentAccountItems;
    // Loaded photos of the topic; when it holds any, their count sizes the grid instead of the
    // photo addresses.
    QList<QImage> imageInstance;

    // Heights in points, computed on every read:
    // the topic's text in the 15 pt system font within (screen width - 20);
    float contentHeight() const;
    // the photo grid as for a feed topic, absent when there is no photo;
    std::optional<float> imageHeight() const;
    // rows of nine liker avatars, 35 each;
    float likeAccountItemsHeight() const;
    // 65 a comment.
    float commentAccountItemHeight() const;
    // The fixed header of the detail's topic.
    static float headerHeight() { return 88; }

    // A new feed topic with the detail's current state (counts taken from the lists), so the
    // feed row shows what changed while the detail was open. The reply is left as it is.
    std::shared_ptr<ZTTopicItem> mapToTopicItem() const;
};
