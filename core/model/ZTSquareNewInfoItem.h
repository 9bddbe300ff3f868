#pragma once

#include "core/model/ZTBaseDefaultKeynameModel.h"

// One new message of the Square: a comment, a reply or a like on one of the user's topics.
class ZTSquareNewInfoItem : public ZTBaseDefaultKeynameModel {
    PLATFORM_JSON_MODEL(ZTSquareNewInfoItem)
    QString topicID;
    QString topicImagePath;
    quint64 type = 0;  // 0 comment, 1 reply, 2 and 3 like
    QString avatarUrl;
    QString sourceAccountName;
    QString targetAccountName;
    QString content;
    QString time;  // shown as sent

    // The height of the message's body by type, computed on every read: 0 the comment in the
    // 15 pt system font within the width its row gives it, (screen width - 136);
    // 1 "回复<target>:<content>" within (screen width - 116); 2 the height of the like image;
    // 3 40; any other type 0.
    float contentHeight() const;
    // The widths of the rows' text views: between the two 48-pt avatars with 10 on each side of
    // each (comment), and reaching 20 further, under the right avatar (reply).
    static double commentTextWidth();
    static double replyTextWidth();
};
