#pragma once

#include <memory>

#include "platform/ui/CollectionView.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"
#include "square/ZTTopicItemViewDelegate.h"

class ZTTopicDetailResponse;
class ZTTopicItem;
class ZTTopicItemView;
namespace platform {
class ScrollView;
}

class ZTSquareDetailControllerDelegate {
public:
    virtual ~ZTSquareDetailControllerDelegate() = default;
    // The detail is leaving sight: its topic as the feed shows it (null when it never loaded)
    // and the row it was opened from.
    virtual void squareDetailDissmiss(const std::shared_ptr<ZTTopicItem>& topic,
                                      qint64 topicIndex) = 0;
};

// One topic: its card, the avatars of its likers and its comments. A like toggles in place;
// each time the screen leaves sight it hands the topic back to its delegate (the feed).
class ZTSquareDetailController : public platform::ViewController,
                                 public platform::CollectionViewDataSource,
                                 public platform::CollectionViewDelegate,
                                 public platform::TableViewDataSource,
                                 public platform::TableViewDelegate,
                                 public ZTTopicItemViewDelegate {
    Q_OBJECT
public:
    explicit ZTSquareDetailController(const QString& topicItemId, QObject* parent = nullptr);
    ~ZTSquareDetailController() override;

    static inline const QString kLoadingText = QStringLiteral("正在加载广场内容...");
    static inline const QString kLikeEvent = QStringLiteral("SqureLike_ID");
    static constexpr double kLikerSide = 35;

    QString topicItemId() const { return topicItemId_; }
    qint64 topicIndex() const { return topicIndex_; }
    void setTopicIndex(qint64 index) { topicIndex_ = index; }
    void setDelegate(ZTSquareDetailControllerDelegate* delegate) { delegate_ = delegate; }
    std::shared_ptr<ZTTopicDetailResponse> topicDetail() const { return topicDetail_; }

    ZTTopicItemView* topicItemView() const { return topicItemView_; }
    QWidget* likeWrapper() const { return likeWrapper_; }
    platform::CollectionView* likeAvatorView() const { return likeAvatorView_; }
    QWidget* commentWrapper() const { return commentWrapper_; }
    platform::TableView* commentTableView() const { return commentTableView_; }

    // Likers.
    int numberOfItems(platform::CollectionView* collectionView, int section) override;
    platform::CollectionViewCell* cellForItem(platform::CollectionView* collectionView,
                                              const platform::IndexPath& indexPath) override;
    // Comments.
    int numberOfRows(platform::TableView* tableView, int section) override;
    platform::TableViewCell* cellForRow(platform::TableView* tableView,
                                        const platform::IndexPath& indexPath) override;
    qreal heightForRow(platform::TableView* tableView,
                       const platform::IndexPath& indexPath) override;

    void topicItemCellLikeButtonDidClickWithItemCell(ZTTopicItemView* itemCell,
                                                     const std::shared_ptr<ZTTopicItem>& topicItem,
                                                     platform::Button* sender) override;

protected:
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

private:
    void setupViews();
    void setupLikeView();
    void setupCommentView();
    void load();
    void showTopic(const std::shared_ptr<ZTTopicDetailResponse>& detail);
    void showLists();
    void relayout();

    QString topicItemId_;
    qint64 topicIndex_ = 0;
    ZTSquareDetailControllerDelegate* delegate_ = nullptr;
    std::shared_ptr<ZTTopicDetailResponse> topicDetail_;
    double cardHeight_ = 0;
    double likeHeight_ = 20;     // kept when the area hides, so the comments do not move up
    bool likersPlaced_ = false;  // the grid had rows once: the area sits on the card's bottom

    platform::ScrollView* rootView_ = nullptr;
    ZTTopicItemView* topicItemView_ = nullptr;
    QWidget* likeWrapper_ = nullptr;
    platform::CollectionView* likeAvatorView_ = nullptr;
    QWidget* commentWrapper_ = nullptr;
    platform::TableView* commentTableView_ = nullptr;
};
