#pragma once

#include <QStringList>
#include <memory>

#include "core/model/ZTBaseDefaultKeynameModel.h"
#include "core/model/ZTTopicAccountItem.h"

// One topic of the feed. The card changes its counts in place on a like or a comment.
class ZTTopicItem : public ZTBaseDefaultKeynameModel {
    PLATFORM_JSON_MODEL(ZTTopicItem)
    QString iD;
    QString content;  // optional
    QString time;     // shown as sent
    qint64 likeNumber = 0;
    qint64 commentNumber = 0;
    bool isLike = false;
    bool isComment = false;
    QStringList imagePath;  // photo addresses, in display order
    std::shared_ptr<ZTTopicAccountItem> topicAccountItem;

    // The student's like as the topic shows it: the state, and the count with it.
    void setLiked(bool liked);

    // Heights of the row's parts, in points, computed on every read:
    // the text in the 15 pt system font within (screen width - 20) (0 without text);
    float contentHeight() const;
    // A guess at contentHeight from the text's length (a row out of sight).
    float estimatedContentHeight() const;
    // the photo grid, three to a row: rows x (side + 5) + 10, so 10 without photos.
    float imageHeight() const;
    // The fixed header of a feed row.
    static float headerHeight() { return 78; }

    // The grid height for n photos (shared with the topic detail).
    static float photoGridHeight(qsizetype photos);
};
