#pragma once

#include <memory>
#include <optional>

#include "home/ZTHomeHeaderViewDelegate.h"
#include "platform/ui/lists/TableView.h"
#include "platform/ui/screens/ViewController.h"

namespace platform {
class ActivityIndicatorView;
}

class ZTExtensionList;
class ZTHomeHeaderView;
class ZTNewsList;
class ZTSlide;

// The Home tab: one list with the header (banner slides, link grid, "校园新闻") and a row per
// campus news item. Slides, links and news are asked for once, each on its own: a reply is
// shown and kept in the reply cache, a failure shows what the cache holds for that part. Every
// tap opens the in-app web page and, for most, reports its analytics event.
//
// The news rows come first: slides that come before them wait (their pictures with them) until
// the first frame with the rows has been painted, or a second at most. Until the rows are in, a
// wheel under the header says they are on their way.
class ZTHomeController : public platform::ViewController,
                         public platform::TableViewDataSource,
                         public platform::TableViewDelegate,
                         public ZTHomeHeaderViewDelegate {
    Q_OBJECT
public:
    static inline const QString kNewsCellIdentifier = QStringLiteral("REUSE_NEWSCELL_ID");
    // The reply cache's tables and columns of the three parts.
    static inline const QString kSlideTable = QStringLiteral("T_Home_slider");
    static inline const QString kSlideColumn = QStringLiteral("slider");
    static inline const QString kExtensionTable = QStringLiteral("T_WebExtension");
    static inline const QString kExtensionColumn = QStringLiteral("webExtension");
    static inline const QString kNewsTable = QStringLiteral("T_NewList");
    static inline const QString kNewsColumn = QStringLiteral("newList");

    explicit ZTHomeController(QObject* parent = nullptr);

    platform::TableView* tableView();
    ZTHomeHeaderView* tableHeaderView();
    std::shared_ptr<ZTNewsList> newsList() const { return newsList_; }

    // The analytics events of a tap on news row r and on grid item i (empty: none).
    static QString newsEventID(qint64 row);
    static QString extensionEventID(qint64 index);

    // The list.
    int numberOfRows(platform::TableView* tableView, int section) override;
    platform::TableViewCell* cellForRow(platform::TableView* tableView,
                                        const platform::IndexPath& indexPath) override;
    qreal heightForRow(platform::TableView* tableView,
                       const platform::IndexPath& indexPath) override;
    void didSelectRow(platform::TableView* tableView,
                      const platform::IndexPath& indexPath) override;
    // The header.
    void homeHeaderViewItemClick(const std::shared_ptr<ZTExtensionItem>& item,
                                 qint64 index) override;
    void homeHeaderViewSlideItemClick(const std::shared_ptr<ZTSlideItem>& item,
                                      qint64 index) override;

signals:
    // Once, right after the first frame with the news rows (or what stands for them).
    void firstNewsFramePainted();

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;

private:
    void setupTableView();
    void requestContent();
    void showSlides(const std::shared_ptr<ZTSlide>& slide);
    void showExtensions(const std::shared_ptr<ZTExtensionList>& list);
    void showNewsLoading();
    void showNews(const std::shared_ptr<ZTNewsList>& list);
    void installHeader();
    void onNewsPainted();
    // Shows the slides held for the news rows, once.
    void showHeldSlides();

    platform::TableView* tableView_ = nullptr;
    ZTHomeHeaderView* tableHeaderView_ = nullptr;
    // Under the header until the news list (or what stands for it) is in; deleted then.
    platform::ActivityIndicatorView* newsIndicator_ = nullptr;
    std::shared_ptr<ZTNewsList> newsList_;
    bool newsShown_ = false;
    bool newsPainted_ = false;
    std::optional<std::shared_ptr<ZTSlide>> heldSlides_;
};
