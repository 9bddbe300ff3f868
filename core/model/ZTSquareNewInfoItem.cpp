/*
 * Parses one Square message and sizes its body. contentHeight chooses by type between the two text
 * widths below, the like image's height and a fixed 40, and measures text through
 * zt_square::textHeight. The widths are static, so they need no message and give the same values
 * wherever they are read.
 */
#include "core/model/ZTSquareNewInfoItem.h"

#include "core/Constant.h"
#include "core/model/ZTSquareText.h"
#include "platform/json/JsonSchema.h"

// contentHeight is never taken from JSON; it is computed on each call.
PLATFORM_JSON_SCHEMA(ZTSquareNewInfoItem, ZTBaseDefaultKeynameModel::jsonSchema(),
                     {
                         required("topicID", &M::topicID),
                         required("topicImagePath", &M::topicImagePath),
                         required("type", &M::type),
                         required("avatarUrl", &M::avatarUrl),
                         required("sourceAccountName", &M::sourceAccountName),
                         required("targetAccountName", &M::targetAccountName),
                         required("content", &M::content),
                         ignored("contentHeight"),
                         required("time", &M::time),
                     })

float ZTSquareNewInfoItem::contentHeight() const {
    switch (type) {
        case 0:
            return zt_square::textHeight(content, commentTextWidth());
        case 1:
            // No blank after "回复" here, unlike the comment row's reply text.
            return zt_square::textHeight(
                QStringLiteral("回复%1:%2").arg(targetAccountName, content), replyTextWidth());
        case 2:
            return float(Constant::likePressImage().size().height());
        case 3:
            return 40;
        default:
            return 0;
    }
}

namespace {
// Each avatar takes its own width and 10 points on either side.
constexpr double kAvatarGap = 10;
constexpr double kReplyUnderAvatar = 20;
}  // namespace

double ZTSquareNewInfoItem::commentTextWidth() {
    // Two avatars and their margins come off the screen: with a 48-point avatar on a 375-point
    // screen, 375 - 2 * (48 + 20) = 239.
    return Constant::screenWidth() - 2 * (Constant::avatarImageViewHeight() + 2 * kAvatarGap);
}

double ZTSquareNewInfoItem::replyTextWidth() {
    // On that screen the reply width is 239 + 20 = 259.
    return commentTextWidth() + kReplyUnderAvatar;
}
