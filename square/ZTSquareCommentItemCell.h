#pragma once

#include <memory>

#include "platform/ui/lists/TableViewCell.h"

class ZTTopicDetailCommentItem;
class ZTTopicDetailResponse;
namespace platform {
class ImageView;
class Label;
}  // namespace platform

// One comment of a topic's detail: the writer's avatar, name and time, and the text; a reply to
// another student reads "回复 name:text" with only the name coloured.
class ZTSquareCommentItemCell : public platform::TableViewCell {
    Q_OBJECT
public:
    explicit ZTSquareCommentItemCell(const QString& reuseIdentifier = QString(),
                                     QWidget* parent = nullptr);

    // A plain comment (no "回复" prefix): written to its writer, or addressed to the topic's
    // author; never a reply just sent from this device.
    static bool isPlainComment(const ZTTopicDetailCommentItem& item, const QString& authorId);
    // The row for a comment: its text's measured height (+ 16) + 42, at least 65.
    static double heightWithCommentItem(const ZTTopicDetailCommentItem& item, bool mark);
    // The same from the texts' lengths alone, for a row out of sight.
    static double estimatedHeightWithCommentItem(const ZTTopicDetailCommentItem& item, bool mark);
    static double minimumHeight();

    // Room left of the avatar and right of the time (the list's area within a wider row).
    void setInsets(int left, int right);

    void setTopicDetail(std::shared_ptr<ZTTopicDetailResponse> detail) {
        topicDetail_ = std::move(detail);
    }
    void bind(const std::shared_ptr<ZTTopicDetailCommentItem>& item);

    platform::ImageView* repeatAvatorView() const { return avatar_; }
    platform::Label* repeatNicknameView() const { return nickname_; }
    platform::Label* repeatTime() const { return time_; }
    platform::Label* textView() const { return text_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void layoutViews();

    std::shared_ptr<ZTTopicDetailResponse> topicDetail_;
    int leftInset_ = 0;
    int rightInset_ = 0;
    platform::ImageView* avatar_;
    platform::Label* nickname_;
    platform::Label* time_;
    platform::Label* text_;
};
