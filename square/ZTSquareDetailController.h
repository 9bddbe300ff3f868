#pragma once

#include "platform/foundation/Weak.h"

#include <QDateTime>
#include <QHash>
#include <memory>

#include "platform/ui/lists/CollectionView.h"
#include "platform/ui/lists/TableView.h"
#include "platform/ui/screens/ViewController.h"
#include "square/ZTTopicInputView.h"
#include "square/ZTTopicItemViewDelegate.h"

class ZTTopicDetailCommentItem;
class ZTTopicDetailResponse;
class ZTTopicItem;
class ZTTopicItemView;

class ZTSquareDetailControllerDelegate : public platform::Trackable {
public:
    virtual ~ZTSquareDetailControllerDelegate() = default;
    // The detail is leaving sight: its topic as the feed shows it (null when it never loaded)
    // and the row it was opened from.
    virtual void squareDetailDissmiss(const std::shared_ptr<ZTTopicItem>& topic,
                                      qint64 topicIndex) = 0;
};

// One topic: its card, the avatars of its likers and its comments, and the comment bar. A like
// toggles in place; a tap on a comment row turns the next send into a reply to its writer; a
// sent comment goes to the top of the list at once; in review mode the topic can be reported.
// Each time the screen leaves sight it hands the topic back to its delegate (the feed).
class ZTSquareDetailController : public platform::ViewController,
                                 public platform::CollectionViewDataSource,
                                 public platform::CollectionViewDelegate,
                                 public platform::TableViewDataSource,
                                 public platform::TableViewDelegate,
                                 public ZTTopicItemViewDelegate,
                                 public ZTTopicInputViewDelegate {
    Q_OBJECT
public:
    explicit ZTSquareDetailController(const QString& topicItemId, QObject* parent = nullptr);
    // A popular topic's rows and reply go with the screen: the memory they took is handed back.
    ~ZTSquareDetailController() override;

    static inline const QString kLoadingText = QStringLiteral("正在加载广场内容...");
    static inline const QString kLikeEvent = QStringLiteral("SqureLike_ID");
    static constexpr double kLikerSide = 35;
    static inline const QString kSendingText = QStringLiteral("发送中...");
    static inline const QString kSentText = QStringLiteral("发送成功");
    static inline const QString kLengthToast = QStringLiteral("评论长度只能在1 - 50字");
    static inline const QString kNotLoadedToast = QStringLiteral("动态加载失败，无法评论");
    static inline const QString kReportTitle = QStringLiteral("举报该言论");
    static inline const QString kReportThanks = QStringLiteral("谢谢您的反馈");
    static inline const QString kCommentEvent = QStringLiteral("SqureComment_ID");
    static inline const QString kReplyEvent = QStringLiteral("SqureReply_ID");

    // The time a new comment shows: "3月3日 上午9:5" (hours 0 to 12 are 上午, 13 to 23 下午 less
    // 12; nothing padded).
    static QString commentTimeText(const QDateTime& at);

    QString topicItemId() const { return topicItemId_; }
    qint64 topicIndex() const { return topicIndex_; }
    void setTopicIndex(qint64 index) { topicIndex_ = index; }
    void setDelegate(ZTSquareDetailControllerDelegate* delegate) { delegate_ = delegate; }
    std::shared_ptr<ZTTopicDetailResponse> topicDetail() const { return topicDetail_; }

    ZTTopicItemView* topicItemView() const { return topicItemView_; }
    // The list's header: the card and the likers' area, which scroll with the comments.
    QWidget* headerView() const { return header_; }
    QWidget* likeWrapper() const { return likeWrapper_; }
    platform::CollectionView* likeAvatorView() const { return likeAvatorView_; }
    QWidget* commentWrapper() const { return commentWrapper_; }
    // The comments, and the page that scrolls: the card and the likers are its header.
    platform::TableView* commentTableView() const { return commentTableView_; }
    ZTTopicInputView* replayInputView() const { return replayInputView_; }
    QWidget* bgV() const { return bgV_; }
    // Reply mode: the next send answers the writer of the tapped comment.
    bool isReplying() const { return flag_; }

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
    qreal estimatedHeightForRow(platform::TableView* tableView,
                                const platform::IndexPath& indexPath) override;
    void didSelectRow(platform::TableView* tableView,
                      const platform::IndexPath& indexPath) override;

    // The comment bar.
    void topicInputViewSendClick(const QString& text) override;
    void creatBgView() override;
    // The tap beside the bar: reply mode ends, the keyboard closes.
    void bgVHadClick();

    // Review mode: the report's alert, and the report with the reason given (may be empty).
    void jubaoAction();
    void postReportMes(const QString& reason);

    // A photo of the card: the viewer, cross-dissolving in, with the tab bar hidden.
    void topicItemCellImageDidClick(ZTTopicItemView* view,
                                    const std::shared_ptr<ZTTopicItem>& topicImte,
                                    const platform::IndexPath& imageIndexpath) override;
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
    // The comments' grey area behind the rows, as high as they are.
    void placeCommentArea();
    bool isPlainComment(const ZTTopicDetailCommentItem& comment) const;
    void commentSent(const QString& text, bool reply, const QString& targetId,
                     const QString& targetName);
    // Shows the student's like as `liked`: the card's state, the own avatar among the likers,
    // the count of likers. Nothing when it shows so already.
    void showLike(bool liked);

    QString topicItemId_;
    qint64 topicIndex_ = 0;
    platform::Weak<ZTSquareDetailControllerDelegate> delegate_;
    std::shared_ptr<ZTTopicDetailResponse> topicDetail_;
    // The names the topic gives accounts, by account: a liker's cell is named by its account's.
    QHash<QString, QString> accountNames_;
    double cardHeight_ = 0;
    double likeHeight_ = 20;     // kept when the area hides, so the comments do not move up
    bool likersPlaced_ = false;  // the grid had rows once: the area sits on the card's bottom

    QWidget* header_ = nullptr;
    ZTTopicItemView* topicItemView_ = nullptr;
    QWidget* likeWrapper_ = nullptr;
    platform::CollectionView* likeAvatorView_ = nullptr;
    QWidget* commentWrapper_ = nullptr;
    platform::TableView* commentTableView_ = nullptr;
    ZTTopicInputView* replayInputView_ = nullptr;
    // A child of the view, deleted only here or with the view.
    QWidget* bgV_ = nullptr;
    bool flag_ = false;
    bool sending_ = false;    // a comment is on its way
    bool reporting_ = false;  // a report is on its way
    QString replySourceAccountID_;
    QString replySourceAccountName_;
    qint64 type_ = 0;
};
