/*
 * Parses the topic detail and derives the screen's section heights from it. The heights read the
 * nested topic, the liker and comment lists and the loaded photos on each call, and mapToTopicItem
 * copies the same state into a fresh feed item, turning list sizes into counts and accountID into
 * the author's iD.
 */
#include "core/model/ZTTopicDetailResponse.h"

#include "core/Constant.h"
#include "core/model/ZTSquareText.h"
#include "platform/json/JsonSchema.h"

// The four derived heights and imageInstance are ignored in JSON, so a reply never sets them.
PLATFORM_JSON_SCHEMA(ZTTopicDetailResponse, ZTBaseResponseModel::jsonSchema(),
                     {
                         required("topic", &M::topic),
                         required("topicAccount", &M::topicAccount),
                         required("likeAccountItems", &M::likeAccountItems),
                         ignored("likeAccountItemsHeight"),
                         required("commentAccountItems", &M::commentAccountItems),
                         ignored("commentAccountItemHeight"),
                         ignored("contentHeight"),
                         ignored("imageHeight"),
                         ignored("imageInstance"),
                     })

float ZTTopicDetailResponse::contentHeight() const {
    // A missing topic measures an empty string, which gives 0.
    return zt_square::textHeight(topic ? topic->content : QString(), Constant::screenWidth() - 20);
}

std::optional<float> ZTTopicDetailResponse::imageHeight() const {
    // Loaded images win over addresses: three loaded images and five addresses give a three-photo
    // grid.
    const qsizetype photos =
        !imageInstance.isEmpty() ? imageInstance.size() : (topic ? topic->imagePath.size() : 0);
    if (photos == 0) return std::nullopt;
    return ZTTopicItem::photoGridHeight(photos);
}

float ZTTopicDetailResponse::likeAccountItemsHeight() const {
    // Rounds up to whole rows of nine: 0 likers give 0 rows, 9 give 1, 10 give 2, so 10 likers
    // take 70.
    const qsizetype rows = (likeAccountItems.size() + 8) / 9;
    return float(rows * 35);
}

float ZTTopicDetailResponse::commentAccountItemHeight() const {
    // Five comments take 5 * 65 = 325.
    return float(commentAccountItems.size() * 65);
}

std::shared_ptr<ZTTopicItem> ZTTopicDetailResponse::mapToTopicItem() const {
    // Without a topic the item keeps its defaults but still gets both counts and an author object.
    auto item = std::make_shared<ZTTopicItem>();
    if (topic) {
        item->iD = topic->topicID;
        item->content = topic->content;
        item->time = topic->time;
        item->isLike = topic->isLike;
        item->isComment = topic->isComment;
        item->imagePath = topic->imagePath;
    }
    item->likeNumber = likeAccountItems.size();
    item->commentNumber = commentAccountItems.size();
    auto author = std::make_shared<ZTTopicAccountItem>();
    if (topicAccount) {
        // Copies only the ZTTopicAuthor part; iD has no counterpart there and is set next from
        // accountID.
        static_cast<ZTTopicAuthor&>(*author) = *topicAccount;  // the author's profile as sent
        author->iD = topicAccount->accountID;
    }
    item->topicAccountItem = author;
    return item;
}
