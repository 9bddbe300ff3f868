#pragma once

#include <memory>

#include "platform/json/JsonModel.h"
#include "platform/reactive/Disposable.h"
#include "platform/reactive/Signal.h"
#include "platform/ui/lists/TableView.h"
#include "platform/ui/screens/ViewController.h"
#include "square/ZTSquareDetailController.h"
#include "square/ZTSquareNewInfosCell.h"
#include "square/ZTSquareSendTopicController.h"
#include "square/ZTTopicItemViewDelegate.h"

class ZTTopicItem;
class ZTTopicList;
class ZTSquareRefreshHeader;
class ZTFetchImageController;
class ZTPhotoBrowerAnimater;
namespace platform {
class Button;
class Error;
class LoadMoreFooter;
}  // namespace platform

// The Square tab's feed: pages of topic cards. A pull reloads page 1 through the feed's own
// refresh header, the footer appends the next page, pages that arrive while the network is up
// are kept in the reply cache (the topic-list operation falls back to them offline), a header
// above the list counts the new messages, and a card's like button toggles the like in place.
class ZTSqaureController : public platform::ViewController,
                           public platform::TableViewDataSource,
                           public platform::TableViewDelegate,
                           public ZTTopicItemViewDelegate,
                           public ZTSquareNewInfosCellDelegate,
                           public ZTSquareDetailControllerDelegate,
                           public ZTFetchImageControllerDelegate,
                           public ZTSquareSendTopicControllerDelegate {
    Q_OBJECT
public:
    explicit ZTSqaureController(QObject* parent = nullptr);
    ~ZTSqaureController() override;

    static inline const QString kTopicCellIdentifier = QStringLiteral("RE_USE_TOPIC_ID");
    static inline const QString kRefreshFailedText = QStringLiteral("服务器开小差了···");
    static inline const QString kTopicListColumn = QStringLiteral("topicList");

    platform::TableView* tableView();
    ZTSquareRefreshHeader* refreshHeader();
    platform::LoadMoreFooter* loadMoreFooter();

    // The number of the last page the list holds (1 after a refresh).
    qint64 currentPageIndex() const { return currentPageIndex_; }
    const platform::ModelList<ZTTopicItem>& topicItems() const { return topicItems_; }
    qint64 newInfoNumber() const { return newInfoNumber_; }

    // Page 1 anew (the refresh header's action).
    // Forgets a load-more under way (its page continues a list being replaced).
    void dropLoadMore();
    void fetchRemoteData();
    // The next page (the footer's action).
    void loadMoreData();
    void setupNewInfoNumberHeaderView();
    void removeNewInfoNumberHeaderView();
    // Frees the pictures the image cache holds in memory.
    void didReceiveMemoryWarning();

    // The list.
    int numberOfRows(platform::TableView* tableView, int section) override;
    platform::TableViewCell* cellForRow(platform::TableView* tableView,
                                        const platform::IndexPath& indexPath) override;
    qreal heightForRow(platform::TableView* tableView,
                       const platform::IndexPath& indexPath) override;
    qreal estimatedHeightForRow(platform::TableView* tableView,
                                const platform::IndexPath& indexPath) override;
    void didSelectRow(platform::TableView* tableView,
                      const platform::IndexPath& indexPath) override;

    void squareNewInfosCellClick(ZTSquareNewInfosCell* cell) override;
    // The detail hands its topic back: it replaces the row that holds that topic (the given row
    // when it still does; a refresh may have replaced the list meanwhile).
    void squareDetailDissmiss(const std::shared_ptr<ZTTopicItem>& topic,
                              qint64 topicIndex) override;

    // New topics (the camera button in the navigation bar) and the photo viewer.
    static inline const QString kConvertingText = QStringLiteral("处理中....");
    static constexpr qint64 kCameraLongPressMs = 1000;
    platform::Button* cameraButton() const { return cameraButton_; }
    ZTFetchImageController* fetchImageController();
    ZTPhotoBrowerAnimater* photoBrowerAnimater();
    void fetchImageControllerPickerDispath(platform::ViewController* picker) override;
    void fetchImageControllerWillFinishSelect() override;
    void fetchImageControllerFinishSelect(const QList<ZTFetchImage>& images) override;
    void onSendTopicDissmissWithContent(const QString& content,
                                        const QList<ZTFetchImage>& photos) override;
    void topicItemCellImageDidClick(ZTTopicItemView* view,
                                    const std::shared_ptr<ZTTopicItem>& topicImte,
                                    const platform::IndexPath& imageIndexpath) override;

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;

private:
    void setupTableView();
    void setupCameraButton();
    void cameraButtonClicked();
    void cameraButtonLongPressed();
    platform::Disposable storeWhileTheSessionLasts(
        const platform::Signal<std::shared_ptr<ZTTopicList>>& pages, bool onlyWithTopics);
    void refreshReplied(const std::shared_ptr<ZTTopicList>& page);
    void refreshFailed(const platform::Error& error);
    void loadMoreReplied(qint64 asked, const std::shared_ptr<ZTTopicList>& page);
    void openDetail(int row);
    void likeTopic(class ZTTopicItemView* view, const std::shared_ptr<ZTTopicItem>& topic);
    // A page read while a like of its topics was on its way may predate it.
    static void showLikesOnTheirWay(const platform::ModelList<ZTTopicItem>& topics);

    platform::TableView* tableView_ = nullptr;
    ZTSquareRefreshHeader* refreshHeader_ = nullptr;
    platform::LoadMoreFooter* loadMoreFooter_ = nullptr;
    qint64 currentPageIndex_ = 1;
    platform::ModelList<ZTTopicItem> topicItems_;
    qint64 newInfoNumber_ = 0;
    // The load-more under way; a refresh stops listening to it, so a page that arrives after
    // the list was replaced is not appended to the new list.
    platform::CompositeDisposable loadMore_;
    platform::Button* cameraButton_ = nullptr;
    ZTFetchImageController* fetchImageController_ = nullptr;
    ZTPhotoBrowerAnimater* photoBrowerAnimater_ = nullptr;
};
