#include "core/model/ZTSquareNewInfoItem.h"

#include "core/Constant.h"
#include "core/model/ZTSquareText.h"
#include "platform/json/JsonSchema.h"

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
            return zt_square::textHeight(content, Constant::screenWidth() - 80);
        case 1:
            // No blank after "回复" here, unlike the comment row's reply text.
            return zt_square::textHeight(
                QStringLiteral("回复%1:%2").arg(targetAccountName, content),
                Constant::screenWidth() - 20);
        case 2:
            return float(Constant::likePressImage().size().height());
        case 3:
            return 40;
        default:
            return 0;
    }
}
