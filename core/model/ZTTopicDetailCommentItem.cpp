/*
 * Parses one comment and sizes its text. Each height measures against half the screen width and
 * adds 16; the exact methods lay the text out, the estimated ones use only its length, and the
 * reply pair measure "回复 <target>:<content>" instead of the bare comment.
 */
#include "core/model/ZTTopicDetailCommentItem.h"

#include "core/Constant.h"
#include "core/model/ZTSquareText.h"
#include "platform/json/JsonSchema.h"

// contentHeight is never taken from JSON; the methods below compute it.
PLATFORM_JSON_SCHEMA(ZTTopicDetailCommentItem, ZTBaseDefaultKeynameModel::jsonSchema(),
                     {
                         required("avatarUrl", &M::avatarUrl),
                         required("sourceAccountName", &M::sourceAccountName),
                         required("sourceAccountID", &M::sourceAccountID),
                         required("targetAccountName", &M::targetAccountName),
                         required("targetAccountID", &M::targetAccountID),
                         required("content", &M::content),
                         ignored("contentHeight"),
                         required("commentTime", &M::commentTime),
                     })

float ZTTopicDetailCommentItem::contentHeight() const {
    return zt_square::textHeight(content, Constant::screenWidth() * 0.5) + 16;
}

float ZTTopicDetailCommentItem::estimatedContentHeight() const {
    return zt_square::estimatedTextHeight(content.size(), Constant::screenWidth() * 0.5) + 16;
}

float ZTTopicDetailCommentItem::estimatedHeightForStringWidth() const {
    // "回复 " and ":" around the name and the text.
    const qsizetype length = 4 + targetAccountName.size() + content.size();
    return zt_square::estimatedTextHeight(length, Constant::screenWidth() * 0.5) + 16;
}

float ZTTopicDetailCommentItem::heightForStringWidth() const {
    // The blank after 回复 makes this text one character longer than the Square message row's reply
    // text.
    const QString reply = QStringLiteral("回复 %1:%2").arg(targetAccountName, content);
    return zt_square::textHeight(reply, Constant::screenWidth() * 0.5) + 16;
}
