#pragma once

#include "core/model/ZTBaseDefaultKeynameModel.h"

// One comment on a topic, or a reply to a commenter (target differs from source). The detail
// screen builds one itself for a comment it has just sent.
class ZTTopicDetailCommentItem : public ZTBaseDefaultKeynameModel {
    PLATFORM_JSON_MODEL(ZTTopicDetailCommentItem)
    QString avatarUrl;
    QString sourceAccountName;
    QString sourceAccountID;
    QString targetAccountName;
    QString targetAccountID;
    QString content;
    QString commentTime;  // shown as sent
    // A reply this device has just sent. Its writer and target may be the same student (a reply
    // to one's own comment), which a comment from the server would show as a plain comment.
    // Never read from or written to JSON.
    bool sentAsReply = false;

    // The comment's text in the 15 pt system font within half the screen width, plus 16.
    float contentHeight() const;
    // The same for the reply text "回复 <target>:<content>", which sizes a reply's row.
    float heightForStringWidth() const;
    // Guesses at the two heights from the texts' lengths (a row out of sight).
    float estimatedContentHeight() const;
    float estimatedHeightForStringWidth() const;
};
