#include "tests/support/ContentTabs.h"

#include <QElapsedTimer>
#include <QJsonDocument>

#include "account/ZTLoginAction.h"
#include "core/AppConfig.h"
#include "core/Constant.h"
#include "core/cache/ZTSQLitManager.h"
#include "core/model/ZTVersion.h"
#include "core/ui/ZTHub.h"
#include "platform/foundation/Config.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/screens/NavigationController.h"
#include "platform/ui/screens/ProgressHUD.h"
#include "platform/ui/screens/TabBarController.h"

namespace zt::test {

namespace {
constexpr const char* kSession = "sid-content-tabs";
// These tables are emptied before each test, so no test sees content rows an earlier test cached.
const QStringList kContentTables = {"T_Home_slider", "T_WebExtension", "T_NewList", "T_Life_slider",
                                    "T_ExtensionList"};
}  // namespace

// Owned by the suite: made in SetUpTestSuite and deleted in TearDownTestSuite, so it is null
// outside a suite.
StandIn* ContentTabTest::standin = nullptr;

// Status and Msg are added only when status has a value. A zero status gets an empty Msg, and any
// other status gets a fixed non-empty message. For example, itemsBody({}, std::nullopt) gives
// {"Items":[]} in compact form.
QString itemsBody(const QJsonArray& items, std::optional<int> status) {
    QJsonObject body{{"Items", items}};
    if (status) {
        body.insert("Status", *status);
        body.insert("Msg", *status == 0 ? QString() : QStringLiteral("服务器维护中"));
    }
    return QString::fromUtf8(QJsonDocument(body).toJson(QJsonDocument::Compact));
}

// Slide i gets image and page addresses that carry tag and i. slideItems(2, "home") yields
// home-0.png and home-1.png with pages home-page-0 and home-page-1, so sliders made with different
// tags stay apart.
QJsonArray slideItems(int n, const QString& tag) {
    QJsonArray items;
    for (int i = 0; i < n; ++i)
        items.append(QJsonObject{
            {"ImagePath", QStringLiteral("http://127.0.0.1:9/%1-%2.png").arg(tag).arg(i)},
            {"Url", QStringLiteral("http://127.0.0.1:9/%1-page-%2").arg(tag).arg(i)}});
    return items;
}

// Link i takes names[i] and addresses numbered by its index, so there is one item per name.
QJsonArray linkItems(const QStringList& names) {
    QJsonArray items;
    for (int i = 0; i < names.size(); ++i)
        items.append(
            QJsonObject{{"ImagePath", QStringLiteral("http://127.0.0.1:9/icon-%1.png").arg(i)},
                        {"Name", names[i]},
                        {"Url", QStringLiteral("http://127.0.0.1:9/link-%1").arg(i)}});
    return items;
}

// The ID is the title's first four characters, so two titles that begin alike share an ID.
QJsonObject newsItem(const QString& title, const QString& from, const QString& time) {
    return QJsonObject{{"ID", title.left(4)},
                       {"Title", title},
                       {"From", from},
                       {"Time", time},
                       {"Url", QStringLiteral("http://127.0.0.1:9/news")}};
}

void ContentTabTest::SetUpTestSuite() {
    // One stand-in for a suite: its first start seeds the sample data, which takes a while.
    standin = new StandIn();
}

void ContentTabTest::TearDownTestSuite() {
    delete standin;
    standin = nullptr;
}

void ContentTabTest::SetUp() {
    ASSERT_TRUE(standin->isRunning());
    standin->resetRequests();
    registerAppConfigDefaults();
    platform::Config::shared().set("api/host", standin->apiHost());
    auto version = std::make_shared<ZTVersion>();
    version->baseAddress = standin->baseUrl() + "/api";
    Constant::setGlobalVersion(version);
    Constant::setSessionID(kSession);
    standin->signIn(kSession, StandIn::kSamplePhone);
    // The review flag is removed here and again in TearDown, so a value set in one test does not
    // reach the next.
    platform::UserDefaults::standard().remove(ZTLoginAction::kReviewKey);
    auto& cache = ZTSQLitManager::sharemanager();
    // The tables are made from the schema first, so they exist before their content rows are
    // removed.
    cache.creatTable(QStringLiteral("kovari.sql"));
    for (const QString& table : kContentTables) cache.removeRow(table);
    // The driver is made last, after the globals that screens read are set; it brings its own key
    // window and virtual clock.
    d = std::make_unique<Driver>();
}

void ContentTabTest::TearDown() {
    platform::ProgressHUD::shared().dismiss();
    // The driver, with its window and clock, goes while the version and session still hold, and
    // only then are they cleared.
    d.reset();
    Constant::setGlobalVersion(nullptr);
    Constant::setSessionID(QString());
    platform::UserDefaults::standard().remove(ZTLoginAction::kReviewKey);
    platform::Config::shared().clear();
}

// tabs and nav stay reachable for the test; settle lets the first layout and appearance events run
// before the test looks.
void ContentTabTest::showInTab(platform::ViewController* root) {
    tabs = new platform::TabBarController();
    nav = new platform::NavigationController(root);
    tabs->setViewControllers({nav});
    d->show(tabs);
    d->settle();
}

// Each round moves virtual time 50 ms, then waits up to 20 ms of real time for replies. timeoutMs
// is measured in real time only, however much virtual time passes.
bool ContentTabTest::waitAdvancing(const std::function<bool()>& pred, int timeoutMs) {
    QElapsedTimer waited;
    waited.start();
    while (!pred()) {
        if (waited.elapsed() >= timeoutMs) return false;
        d->advance(50);
        d->waitFor(pred, 20);
    }
    return true;
}

bool ContentTabTest::waitForRequests(const QString& op, int n, int timeoutMs) {
    // The counts add up from the reset in SetUp, so n is a running total, not the number of new
    // requests since this call.
    return d->waitFor([&] { return standin->countOf(op) >= n; }, timeoutMs);
}

QJsonObject ContentTabTest::cached(const QString& table, const QString& column) {
    // Reads row 0. A missing row gives an empty object, and so does JSON that does not parse.
    const auto bytes = ZTSQLitManager::sharemanager().readJson(table, 0, column);
    return bytes ? QJsonDocument::fromJson(*bytes).object() : QJsonObject();
}

void ContentTabTest::store(const QString& table, const QString& column, const QString& json) {
    // Writes row 0, the row cached() reads; a failed save fails the test at this point.
    ASSERT_TRUE(ZTSQLitManager::sharemanager().saveJson(json.toUtf8(), table, 0, column));
}

QList<QJsonObject> ContentTabTest::queries(const QString& op) const {
    QList<QJsonObject> out;
    // Takes each recorded request's query member; a request without one gives an empty object.
    for (const auto& r : standin->requests(op)) out << r.toObject().value("query").toObject();
    return out;
}

void ContentTabTest::popTop() {
    nav->popViewController(true);
    // 600 ms of virtual time is given to the animated pop before settle handles what follows.
    d->advance(600);
    d->settle();
}

}  // namespace zt::test
