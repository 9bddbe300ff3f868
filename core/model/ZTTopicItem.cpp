/*
 * Parses one feed topic and computes its row's heights on each read. Text heights go through
 * zt_square within (screen width - 20), the photo grid height is a static function the topic
 * detail shares, and setLiked moves isLike and likeNumber together.
 */
#include "core/model/ZTTopicItem.h"

#include "core/Constant.h"
#include "core/model/ZTSquareText.h"
#include "platform/json/JsonSchema.h"

// Both derived heights are ignored in JSON.
PLATFORM_JSON_SCHEMA(ZTTopicItem, ZTBaseDefaultKeynameModel::jsonSchema(),
                     {
                         required("iD", &M::iD),
                         optional("content", &M::content),
                         required("time", &M::time),
                         required("likeNumber", &M::likeNumber),
                         required("commentNumber", &M::commentNumber),
                         required("isLike", &M::isLike),
                         required("isComment", &M::isComment),
                         required("imagePath", &M::imagePath),
                         required("topicAccountItem", &M::topicAccountItem),
                         ignored("contentHeight"),
                         ignored("imageHeight"),
                     })

float ZTTopicItem::contentHeight() const {
    return zt_square::textHeight(content, Constant::screenWidth() - 20);
}

float ZTTopicItem::estimatedContentHeight() const {
    return zt_square::estimatedTextHeight(content.size(), Constant::screenWidth() - 20);
}

float ZTTopicItem::imageHeight() const {
    return photoGridHeight(imagePath.size());
}

float ZTTopicItem::photoGridHeight(qsizetype photos) {
    const qsizetype rows = (photos + 2) / 3;
    const double side = Constant::topicItemImageSize().height();
    // Rounds up to rows of three: with 100-point photos, 4 photos make 2 rows, so 2 * 100 + 2 * 5
    // + 10 = 220.
    return float(rows * side + rows * 5 + 10);
}

void ZTTopicItem::setLiked(bool liked) {
    // Setting the same state again changes nothing, so repeated calls cannot move the count twice.
    if (isLike == liked) return;
    isLike = liked;
    likeNumber += liked ? 1 : -1;
}
