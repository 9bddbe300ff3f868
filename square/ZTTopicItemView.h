#pragma once

#include "platform/foundation/Weak.h"

#include <QWidget>
#include <functional>
#include <memory>

#include "platform/reactive/Signal.h"
#include "platform/ui/lists/CollectionView.h"
#include "square/ZTTopicItemViewDelegate.h"

class ZTTopicItem;
class ZTTopicDetailResponse;
namespace platform {
class Button;
class ImageView;
class Label;
}  // namespace platform

// The topic card of the feed rows and of the top of the topic detail: the author (avatar,
// gender mark, nickname, school, profession, department, grade), the text, the photo grid, the
// time, and the like and comment buttons with their counts. The card changes nothing on a tap:
// it hands like, comment and photo taps to the screen that shows it. Like and comment taps are
// delivered 0.5 s after the last of a quick series (one tap for the series).
class ZTTopicItemView : public QWidget,
                        public platform::CollectionViewDataSource,
                        public platform::CollectionViewDelegate {
    Q_OBJECT
public:
    using ClickBlock =
        std::function<void(ZTTopicItemView* view, const std::shared_ptr<ZTTopicItem>& topic,
                           platform::Button* sender)>;

    explicit ZTTopicItemView(QWidget* parent = nullptr);
    ~ZTTopicItemView() override;

    // The card's fixed parts above and below the text and the grid: a card for a topic is
    // headerHeight() + contentHeight + imageHeight + flooterHeight() high.
    static double headerHeight() { return 93.0; }
    static double flooterHeight() { return 80.0; }
    // How long a tap waits for a following one before it is delivered.
    static constexpr qint64 kTapThrottleMs = 500;

    std::shared_ptr<ZTTopicItem> topicItem() const { return topicItem_; }
    void setDelegate(ZTTopicItemViewDelegate* delegate) { delegate_ = delegate; }
    ZTTopicItemViewDelegate* delegate() const { return delegate_.get(); }
    void setLikeClickBlock(ClickBlock block) { likeClickBlock_ = std::move(block); }
    void setCommentClickBlock(ClickBlock block) { commentClickBlock_ = std::move(block); }

    // Shows the topic: every text, the counts, the avatar, the grid and the like state.
    void bindModelWithTopicItem(const std::shared_ptr<ZTTopicItem>& topicItem);
    // Shows a topic's detail reply (through its mapping to a feed topic).
    void bindModelWithTopicDetail(const std::shared_ptr<ZTTopicDetailResponse>& detail);

    // The student's like of the bound topic: the topic takes the state and its count changes
    // with it, in place, and the like button shows both.
    void setLiked(bool liked);
    // Changes the bound topic's comment count in place and shows it.
    void plusNumberOfComment();
    // Shows a like count without changing the topic.
    void setNumberOfLike(quint64 number);
    // The like button's pressed state.
    void isLike(bool like);

    QWidget* rootView() const { return rootView_; }
    platform::ImageView* avatorImageView() const { return avatorImageView_; }
    platform::ImageView* genderImageView() const { return genderImageView_; }
    platform::Label* nickNameLabel() const { return nickNameLabel_; }
    platform::Label* schoolLabel() const { return schoolLabel_; }
    platform::Label* departmentLabel() const { return departmentLabel_; }
    platform::Label* professionLabel() const { return professionLabel_; }
    platform::Label* gradeLabel() const { return gradeLabel_; }
    platform::Label* contentLabel() const { return contentLabel_; }
    platform::Label* publishTimeLabel() const { return publishTimeLabel_; }
    platform::CollectionView* imagesCollectionView() const { return imagesCollectionView_; }
    platform::Button* likeButton() const { return likeButton_; }
    platform::Button* commentButton() const { return commentButton_; }

    // The heights the binding gave the text and the grid.
    double contentViewHeight() const { return contentHeight_; }
    double imagesViewHeight() const { return imagesHeight_; }

    // Photo grid.
    int numberOfItems(platform::CollectionView* collectionView, int section) override;
    platform::CollectionViewCell* cellForItem(platform::CollectionView* collectionView,
                                              const platform::IndexPath& indexPath) override;
    void didSelectItem(platform::CollectionView* collectionView,
                       const platform::IndexPath& indexPath) override;

    static inline const QString kImageCellIdentifier = QStringLiteral("RE_USED_IMAGE_CELL");

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildParts();
    void layoutSubviews();
    void showCounts();
    void likeTapped();
    void commentTapped();

    std::shared_ptr<ZTTopicItem> topicItem_;
    platform::Weak<ZTTopicItemViewDelegate> delegate_;
    ClickBlock likeClickBlock_;
    ClickBlock commentClickBlock_;
    // Each tap carries the binding it was made on: one that counts after the card was given
    // another topic was meant for the topic the student saw, and lapses.
    platform::Subject<quint64> likeTaps_;
    platform::Subject<quint64> commentTaps_;
    quint64 binding_ = 0;
    double contentHeight_ = 0;
    double imagesHeight_ = 0;

    QWidget* rootView_ = nullptr;
    platform::ImageView* avatorImageView_ = nullptr;
    platform::ImageView* genderImageView_ = nullptr;
    platform::Label* nickNameLabel_ = nullptr;
    platform::Label* schoolLabel_ = nullptr;
    platform::Label* departmentLabel_ = nullptr;
    platform::Label* professionLabel_ = nullptr;
    platform::Label* gradeLabel_ = nullptr;
    platform::Label* contentLabel_ = nullptr;
    platform::Label* publishTimeLabel_ = nullptr;
    platform::CollectionView* imagesCollectionView_ = nullptr;
    platform::Button* likeButton_ = nullptr;
    platform::Button* commentButton_ = nullptr;
};
