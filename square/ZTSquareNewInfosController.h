#pragma once

#include <memory>

#include "platform/ui/lists/EmptyDataSet.h"
#include "platform/ui/lists/TableView.h"
#include "platform/ui/screens/ViewController.h"

class ZTSquareNewInfo;

// "动态消息": the new messages about the student's topics (comments, replies, likes), asked for
// once per screen and shown in the server's order; a tap opens the message's topic. Nothing goes
// back to the feed.
class ZTSquareNewInfosController : public platform::ViewController,
                                   public platform::TableViewDataSource,
                                   public platform::TableViewDelegate,
                                   public platform::EmptyDataSetSource {
    Q_OBJECT
public:
    explicit ZTSquareNewInfosController(QObject* parent = nullptr);

    static inline const QString kEmptyTitle = QStringLiteral("加载数据中....");

    platform::TableView* tableView();
    std::shared_ptr<ZTSquareNewInfo> sqaureNewInfo() const { return sqaureNewInfo_; }

    int numberOfRows(platform::TableView* tableView, int section) override;
    platform::TableViewCell* cellForRow(platform::TableView* tableView,
                                        const platform::IndexPath& indexPath) override;
    qreal heightForRow(platform::TableView* tableView,
                       const platform::IndexPath& indexPath) override;
    void didSelectRow(platform::TableView* tableView,
                      const platform::IndexPath& indexPath) override;

    QString titleForEmptyDataSet(platform::ScrollView* scrollView) override;

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;

private:
    platform::TableView* tableView_ = nullptr;
    std::shared_ptr<ZTSquareNewInfo> sqaureNewInfo_;
};
