// The two campus WiFi pages against the stand-in's portals and its "GetUnicomWIFI", as a student
// uses them: joining the right network, typing the ICCID or the portal account, the time online
// in virtual time, signing out, the guide link, what is stored and what analytics hears.
#include <gtest/gtest.h>

#include <QFile>
#include <QJsonObject>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "core/AppConfig.h"
#include "core/Constant.h"
#include "core/model/ZTContext.h"
#include "core/model/ZTVersion.h"
#include "core/ui/ZTBlueButton.h"
#include "core/ui/ZTHub.h"
#include "core/ui/ZTRedButton.h"
#include "home/ZTWebViewController.h"
#include "platform/foundation/Config.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/net/DataTask.h"
#include "platform/ui/controls/ImageView.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/gestures/TapGesture.h"
#include "platform/ui/screens/AlertController.h"
#include "platform/ui/screens/NavigationController.h"
#include "platform/ui/screens/ProgressHUD.h"
#include "platform/ui/screens/ScreenFactory.h"
#include "platform/ui/screens/TabBarController.h"
#include "tests/support/Driver.h"
#include "tests/support/ServiceFakes.h"
#include "tests/support/StandIn.h"
#include "wifi/WifiScreens.h"
#include "wifi/ZTHomeSchoolWifiController.h"
#include "wifi/ZTHomeUnicomWifiController.h"

namespace zt::test {
namespace {

// The page fixtures set these SSIDs in the context; the fake SSID provider reports one of them so
// the page's network check passes or fails.
const QString kSchoolSSID = QStringLiteral("CAMPUS-SCHOOL");
const QString kUnicomSSID = QStringLiteral("CAMPUS-UNICOM");
const QString kIccid = QStringLiteral("89860100000000000001");
const QString kSchoolAccount = QStringLiteral("2015010001");
const QString kSchoolPassword = QStringLiteral("wifi1234");
// The prompt shown at once after a sign-in, with the counter at zero.
const QString kOnlineAtOnce = QStringLiteral("当前已经连接到互联网。\n连接时间 00:00:00");

// Same encoding as the portal's replies (percent-encoding, then Base64), used to script portal
// answers on the StandIn service.
QByteArray portalBody(const QByteArray& json) {
    return QUrl::toPercentEncoding(QString::fromUtf8(json)).toBase64();
}

class WifiPages : public ::testing::Test {
protected:
    // One stand-in for a suite: its first start seeds the sample data, which takes a while.
    static void SetUpTestSuite() { service = new StandIn(); }
    // The suite owns the one StandIn instance; each test only resets its request log.
    static void TearDownTestSuite() {
        delete service;
        service = nullptr;
    }

    // Requests are reset so that countOf and requests() only see this test. The session id is set
    // locally and registered with the service under the sample phone, so GetUnicomWIFI is called
    // signed in.
    void SetUp() override {
        ASSERT_TRUE(standin.isRunning());
        standin.resetRequests();
        registerAppConfigDefaults();
        auto& config = platform::Config::shared();
        config.set("api/host", standin.apiHost());
        config.set("portal/school", standin.hostOf("schoolPortal"));
        config.set("portal/carrier", standin.hostOf("carrierPortal"));
        auto version = std::make_shared<ZTVersion>();
        version->baseAddress = standin.baseUrl() + "/api";
        Constant::setGlobalVersion(version);
        Constant::setSessionID(QStringLiteral("wifi-session-1"));
        standin.signIn(QStringLiteral("wifi-session-1"), StandIn::kSamplePhone);
        // The pages read both SSIDs and both guide addresses from this context; the guide URLs
        // point at the service so the web view test can compare them.
        auto context = std::make_shared<ZTContext>();
        context->schoolSSID = kSchoolSSID;
        context->unicomSSID = kUnicomSSID;
        context->schoolWIFIGuideAddress = standin.baseUrl() + "/web/guide/school";
        context->unicomWIFIGuideAddress = standin.baseUrl() + "/web/guide/unicom";
        Constant::setGlobalContext(context);
        // Both pages start offline with the online counter's start date cleared, so online texts
        // begin at 00:00:00. Stored IDs are removed so that no form gets a prefilled value from an
        // earlier test.
        Constant::setGlobalIsSchoolWIFIOnline(false);
        Constant::setGlobalIsUnicomWIFIOnline(false);
        Constant::resetGlobalStartCoutingDate();
        auto& defaults = platform::UserDefaults::standard();
        for (const char* key : {"UNICOM_WIFI_ID", "wifi_id", "wifi_pwd"}) defaults.remove(key);
        // Registers the pages with ScreenFactory, which open() needs to create them by class name.
        wifi::registerWifiScreens();

        // A tab bar holding one navigation stack with a plain root, so a pushed page can hide the
        // tab bar and popping returns to the root.
        tabs = new platform::TabBarController();
        nav = new platform::NavigationController(new platform::ViewController());
        tabs->setViewControllers({nav});
        d.show(tabs);
        d.settle();
    }
    // The shared HUD is dismissed so that a toast from this test cannot show up in the next one's
    // hudText.
    void TearDown() override {
        platform::ProgressHUD::shared().dismiss();
        d.settle();
        Constant::setGlobalContext(nullptr);
        Constant::setGlobalVersion(nullptr);
        Constant::setSessionID(QString());
        platform::Config::shared().clear();
    }

    // Pushes the page (by its class name, as the Life tab does) onto the tab's stack.
    template <class Page>
    Page* open(const char* className) {
        // qobject_cast gives null if the factory returns some other class, and the EXPECT reports
        // it.
        auto* page = qobject_cast<Page*>(platform::ScreenFactory::create(className));
        EXPECT_NE(page, nullptr);
        nav->pushViewController(page, false);
        d.settle();
        return page;
    }
    ZTHomeUnicomWifiController* carrier() {
        // The SSID is set before the page opens and stays in force for the connect taps; a test
        // that wants the wrong network changes ssid.info afterwards.
        ssid.info = {{"SSID", kUnicomSSID}};
        return open<ZTHomeUnicomWifiController>("ZTHomeUnicomWifiController");
    }
    ZTHomeSchoolWifiController* school() {
        ssid.info = {{"SSID", kSchoolSSID}};
        return open<ZTHomeSchoolWifiController>("ZTHomeSchoolWifiController");
    }

    // Both buttons are checked, so a state in which both or neither is visible counts as neither
    // online nor offline.
    bool online(ZTWifiPageController* page) const {
        return page->offlineButton()->isVisible() && !page->onlineButton()->isVisible();
    }
    bool offline(ZTWifiPageController* page) const {
        return page->onlineButton()->isVisible() && !page->offlineButton()->isVisible();
    }
    // Both helpers wait in real time for up to 8 s and poll until the text matches exactly.
    bool waitForHud(const QString& text, int ms = 8000) {
        return d.waitFor([&] { return d.hudVisible() && d.hudText() == text; }, ms);
    }
    bool waitForAlert(const QString& message, int ms = 8000) {
        return d.waitFor([&] { return d.alert() && d.alert()->message() == message; }, ms);
    }
    // Each field is cleared first, so a prefilled ICCID or account is replaced; an empty entry
    // leaves its field empty.
    void fillAlert(const QStringList& texts) {
        ASSERT_NE(d.alert(), nullptr);
        const auto fields = d.alert()->textFields();
        ASSERT_EQ(fields.size(), texts.size());
        for (int i = 0; i < texts.size(); ++i) {
            fields[i]->clear();
            if (!texts[i].isEmpty()) d.type(fields[i], texts[i]);
        }
    }
    // A predicate that is never true makes this a plain real-time wait while events keep running.
    void pause(int ms = 200) {
        d.waitFor([] { return false; }, ms);
    }

    // The connect button, then the ICCID alert filled and confirmed.
    void connectCarrier(ZTHomeUnicomWifiController* page, const QString& typed) {
        // The alert is waited for, not asserted at once, because the page may open it after a
        // delay.
        d.tap(page->onlineButton());
        ASSERT_TRUE(waitForAlert(
            QStringLiteral("请在手机系统“设置－>关于本机”,找到ICCID，并输入在下方。")));
        fillAlert({typed});
        ASSERT_TRUE(d.tapAlertAction(QStringLiteral("确定")));
    }
    // The connect button, then the account alert (it opens once the keyring answered).
    void connectSchool(ZTHomeSchoolWifiController* page, const QString& account,
                       const QString& password) {
        d.tap(page->onlineButton());
        ASSERT_TRUE(waitForAlert(QStringLiteral("请输入您的校园网账户")));
        fillAlert({account, password});
        ASSERT_TRUE(d.tapAlertAction(QStringLiteral("确定")));
    }
    // Checks the confirmation alert's title, message and both actions, then confirms it.
    void signOut(ZTWifiPageController* page) {
        d.tap(page->offlineButton());
        ASSERT_NE(d.alert(), nullptr);
        EXPECT_EQ(d.alert()->title(), QStringLiteral("提示"));
        EXPECT_EQ(d.alert()->message(), QStringLiteral("是否断开网络"));
        EXPECT_EQ(d.alert()->actionTitles(), QStringList({"取消", "好"}));
        ASSERT_TRUE(d.tapAlertAction(QStringLiteral("好")));
    }

    // static inline lets the fixture declare the suite-wide pointer in the class. standin binds to
    // it per test, after SetUpTestSuite has created it.
    static inline StandIn* service = nullptr;
    StandIn& standin = *service;
    FakeSSIDProvider ssid;
    FakeAnalytics analytics;
    FakeSecretStore secrets;
    // Each guard installs a fake for the lifetime of the fixture. The guards are declared after
    // the fakes, so they are destroyed before the fakes they point to.
    Installed<platform::SSIDProvider> ssidGuard{&ssid};
    Installed<platform::Analytics> analyticsGuard{&analytics};
    Installed<platform::SecretStore> secretsGuard{&secrets};
    Driver d;
    platform::TabBarController* tabs = nullptr;
    platform::NavigationController* nav = nullptr;
};

// --- both pages ------------------------------------------------------------------------------

TEST_F(WifiPages, OnTheWrongNetworkEachPageNamesItsOwnAndAsksNothing) {
    // The page opens on the right network and the SSID is changed afterwards, so the check made at
    // tap time is the one that fails.
    auto* page = carrier();
    ssid.info = {{"SSID", QStringLiteral("Cafe")}};
    d.tap(page->onlineButton());
    EXPECT_EQ(d.hudText(), QStringLiteral("请连接名为CAMPUS-UNICOM的WIFI"));
    EXPECT_EQ(d.alert(), nullptr);

    auto* schoolPage = school();
    // No SSID at all must give the same toast as a wrong one.
    ssid.info = {};
    d.tap(schoolPage->onlineButton());
    d.settle();
    EXPECT_EQ(d.hudText(), QStringLiteral("请连接名为CAMPUS-SCHOOL的WIFI"));
    EXPECT_EQ(d.alert(), nullptr);
    // On the wrong network the school page does not consult the keyring and the carrier page sends
    // nothing.
    EXPECT_TRUE(secrets.calls.isEmpty());
    EXPECT_EQ(standin.countOf("GetUnicomWIFI"), 0);
}

// Offline, the prompt carries exactly one format range, and that range must cover the underlined
// guide link text.
TEST_F(WifiPages, OfflineShowsThePromptWithItsGuideLinkAndTheSupportLine) {
    auto* page = school();
    EXPECT_TRUE(offline(page));
    EXPECT_EQ(page->promptView()->text(),
              QStringLiteral("请点击\"连接互联网\"按钮，即刻享受\n互联网冲浪体验。阅读上网指南"));
    ASSERT_EQ(page->promptView()->formats().size(), 1);
    const auto& link = page->promptView()->formats().first();
    EXPECT_EQ(page->promptView()->text().mid(link.start, link.length),
              QStringLiteral("阅读上网指南"));
    EXPECT_TRUE(link.format.fontUnderline());
    EXPECT_EQ(page->wifiIconView()->image().name(), QStringLiteral("wifi_disable"));
    EXPECT_TRUE(page->supportLabel()->isVisible());
    // The support line's text comes from the "portal/schoolSupport" config key, set by the
    // defaults registered in SetUp.
    EXPECT_EQ(page->supportLabel()->text(),
              platform::Config::shared().string("portal/schoolSupport"));
    EXPECT_TRUE(tabs->isTabBarHidden());

    // The guide opens from a tap anywhere on the prompt.
    d.tap(page->promptView());
    d.settle();
    // The guide opens as a web view pushed on the same stack, with the school guide address, index
    // -1 and a null page name.
    ASSERT_EQ(d.navigationStackNames().last(), QStringLiteral("ZTWebViewController"));
    auto* web = qobject_cast<ZTWebViewController*>(nav->topViewController());
    EXPECT_EQ(web->url(), standin.baseUrl() + "/web/guide/school");
    EXPECT_EQ(web->index(), -1);
    EXPECT_TRUE(web->pageName().isNull());
}

// --- the carrier page ------------------------------------------------------------------------

TEST_F(WifiPages, CarrierSignsInWithTheAccountOfTheIccidAndCountsTheTimeOnline) {
    // A previously stored ICCID must prefill the alert's only field.
    platform::UserDefaults::standard().setValue("UNICOM_WIFI_ID", "89860100000000000009");
    auto* page = carrier();
    EXPECT_TRUE(analytics.calls.contains("begin:联通wifi页面"));
    EXPECT_TRUE(tabs->isTabBarHidden());

    d.tap(page->onlineButton());
    ASSERT_NE(d.alert(), nullptr);
    EXPECT_TRUE(d.alert()->title().isEmpty());
    EXPECT_EQ(d.alert()->actionTitles(), QStringList({"取消", "确定"}));
    ASSERT_EQ(d.alert()->textFields().size(), 1);
    EXPECT_EQ(d.alert()->textFields().first()->text(), QStringLiteral("89860100000000000009"));
    EXPECT_EQ(d.alert()->textFields().first()->placeholderText(), QStringLiteral("ICCID"));
    // Typed in groups: the spaces go.
    fillAlert({QStringLiteral("8986 0100 0000 0000 0001")});
    // The account lookup is held so the waiting HUD can be seen before the reply releases it.
    standin.hold("GetUnicomWIFI");
    ASSERT_TRUE(d.tapAlertAction(QStringLiteral("确定")));
    EXPECT_EQ(d.hudText(), QStringLiteral("请稍等..."));
    standin.release("GetUnicomWIFI");
    ASSERT_TRUE(d.waitFor([&] { return online(page); }, 8000));

    // The query sends the ICCID with the typed spaces removed.
    EXPECT_EQ(standin.requests("GetUnicomWIFI").last().toObject()["query"].toObject()["Iccid"],
              kIccid);
    const QJsonObject form =
        standin.requests("CarrierPortalLogin").last().toObject()["form"].toObject();
    // The portal user name is the account the service returned for the ICCID, followed by "@" and
    // the carrier realm; that realm also becomes serviceType.
    EXPECT_EQ(form["userName"].toString(), QStringLiteral("18600000001@carrier.campus.test"));
    EXPECT_EQ(form["serviceType"].toString(), QStringLiteral("carrier.campus.test"));
    // The fetched portal password must not appear in the service's log.
    EXPECT_FALSE(standin.logText().contains(QStringLiteral("cu123456")));
    // The ICCID is stored only after the sign-in succeeded, and it replaces the one stored before.
    EXPECT_EQ(platform::UserDefaults::standard().string("UNICOM_WIFI_ID"), kIccid);
    EXPECT_TRUE(Constant::isGlobalUnicomWIFIOnline());
    EXPECT_TRUE(analytics.calls.contains("event:Unicom_wifi_OpenSucess"));
    EXPECT_EQ(page->wifiIconView()->image().name(), QStringLiteral("wifi_enable"));

    // The first text at once, then one tick a second, in virtual time.
    EXPECT_EQ(page->promptView()->text(), kOnlineAtOnce);
    EXPECT_TRUE(page->promptView()->formats().isEmpty());
    // 3725 s is 1 h 2 min 5 s, so the counter reads 01:02:05.
    d.advance(3725 * 1000);
    EXPECT_EQ(page->promptView()->text(),
              QStringLiteral("当前已经连接到互联网。\n连接时间 01:02:05"));
    // The count goes on with the page closed (no tick meanwhile, so a hundred hours pass at
    // once); opened again, the page shows it with three digits for the hours.
    nav->popViewController(false);
    d.settle();
    // The page is closed, so no tick runs meanwhile; 360000 − 3725 s more brings the total to 100
    // h, and the reopened page recomputes the time from the start date.
    d.advance((100 * 3600 - 3725) * 1000);
    page = carrier();
    EXPECT_TRUE(online(page));
    EXPECT_EQ(page->promptView()->text(),
              QStringLiteral("当前已经连接到互联网。\n连接时间 100:00:00"));

    // Online, the prompt opens nothing.
    d.tap(page->promptView());
    // Waiting out the multi-tap interval lets the gesture settle as a single tap before the stack
    // is checked.
    d.advance(platform::TapGesture::kMultiTapIntervalMs);
    EXPECT_EQ(d.navigationStackNames().last(), QStringLiteral("ZTHomeUnicomWifiController"));
}

// toast is the exact HUD text expected for the typed value; the rows fix the rule that the ICCID
// must be 20 characters once spaces are removed.
struct IccidCase {
    const char* name;
    const char* typed;
    const char* toast;
};
void PrintTo(const IccidCase& c, std::ostream* os) {
    *os << c.name;
}
class IccidInput : public WifiPages, public ::testing::WithParamInterface<IccidCase> {};

// Each refusal happens before the account lookup: nothing is sent and the page stays offline.
TEST_P(IccidInput, IsRefusedBeforeAnyRequest) {
    auto* page = carrier();
    connectCarrier(page, QString::fromUtf8(GetParam().typed));
    EXPECT_EQ(d.hudText(), QString::fromUtf8(GetParam().toast));
    pause();
    EXPECT_EQ(standin.countOf("GetUnicomWIFI"), 0);
    EXPECT_TRUE(offline(page));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, IccidInput,
    ::testing::Values(IccidCase{"OnlySpaces", "    ", "请输入ICCID"},
                      IccidCase{"Nineteen", "8986010000000000000", "ICCID不正确"},
                      IccidCase{"TwentyOne", "898601000000000000011", "ICCID不正确"}),
    [](const auto& info) { return info.param.name; });

// Three account failures in a row: an ICCID the service rejects (shown as "Msg-Status"), a reply
// without PasswordX, and a password that is not ASCII. None of them stores the ICCID or reaches
// the carrier portal.
TEST_F(WifiPages, CarrierAccountFailuresToastAndSignNothingIn) {
    auto* page = carrier();
    // An ICCID the service does not know: its "Msg" and "Status".
    connectCarrier(page, QStringLiteral("89860100000000000077"));
    ASSERT_TRUE(waitForHud(QStringLiteral("该ICCID没有开通校园WIFI-2")));
    EXPECT_TRUE(analytics.calls.contains("event:Unicom_wifi_OpenFailed"));
    // A reply without an account.
    standin.script("GetUnicomWIFI", 200, R"({"UserName":"x"})");
    connectCarrier(page, kIccid);
    ASSERT_TRUE(waitForHud(QStringLiteral("服务器返回的数据无法识别")));
    // A fetched password that cannot travel in the portal's form.
    standin.script("GetUnicomWIFI", 200, R"({"UserName":"x","PasswordX":"密码"})");
    connectCarrier(page, kIccid);
    ASSERT_TRUE(waitForHud(QStringLiteral("密码只能包含英文字母、数字和符号")));
    pause();
    EXPECT_EQ(standin.countOf("CarrierPortalLogin"), 0);
    EXPECT_FALSE(platform::UserDefaults::standard().contains("UNICOM_WIFI_ID"));
    EXPECT_TRUE(offline(page));
    // None of them keeps the page from the next attempt.
    connectCarrier(page, kIccid);
    ASSERT_TRUE(d.waitFor([&] { return online(page); }, 8000));
}

// A portal refusal shows the reason and the number joined by "-", in an alert with a single cancel
// action; the ICCID is not stored and the global flag stays off.
TEST_F(WifiPages, CarrierRefusalShowsTheReasonAndKeepsNothing) {
    auto* page = carrier();
    standin.script("CarrierPortalLogin", 200,
                   portalBody(R"({"errorNumber":3,"portServIncludeFailedReason":"账号已欠费"})"));
    connectCarrier(page, kIccid);
    ASSERT_TRUE(waitForAlert(QStringLiteral("账号已欠费-3")));
    EXPECT_EQ(d.alert()->title(), QStringLiteral("连接失败"));
    EXPECT_EQ(d.alert()->actionTitles(), QStringList({"取消"}));
    EXPECT_FALSE(platform::UserDefaults::standard().contains("UNICOM_WIFI_ID"));
    EXPECT_FALSE(Constant::isGlobalUnicomWIFIOnline());
    EXPECT_TRUE(offline(page));
    ASSERT_TRUE(d.tapAlertAction(QStringLiteral("取消")));
    connectCarrier(page, kIccid);
    ASSERT_TRUE(d.waitFor([&] { return online(page); }, 8000));
}

// --- the school page -------------------------------------------------------------------------

TEST_F(WifiPages, SchoolEmptyFieldsAreToldApart) {
    auto* page = school();
    EXPECT_TRUE(analytics.calls.contains("begin:校园wi－fi页面"));
    connectSchool(page, "", "");
    EXPECT_EQ(d.hudText(), QStringLiteral("请输入校园网账号"));
    connectSchool(page, kSchoolAccount, "");
    EXPECT_EQ(d.hudText(), QStringLiteral("请输入校园网密码"));
    connectSchool(page, kSchoolAccount, QStringLiteral("密码123"));
    EXPECT_EQ(d.hudText(), QStringLiteral("密码只能包含英文字母、数字和符号"));
    pause();
    EXPECT_EQ(standin.countOf("SchoolPortalLogin"), 0);
}

// The password field is masked. Cancelling the first form must leave the page ready for the next
// tap.
TEST_F(WifiPages, SchoolKeepsTheAccountOnlyAfterSuccessAndThePasswordOnlyInTheKeyring) {
    auto* page = school();
    d.tap(page->onlineButton());
    ASSERT_TRUE(waitForAlert(QStringLiteral("请输入您的校园网账户")));
    EXPECT_EQ(d.alert()->actionTitles(), QStringList({"取消", "确定"}));
    EXPECT_EQ(d.alert()->textFields().at(1)->echoMode(), QLineEdit::Password);
    ASSERT_TRUE(d.tapAlertAction(QStringLiteral("取消")));

    // A refusal: the portal's reason and number, nothing kept.
    connectSchool(page, kSchoolAccount, QStringLiteral("wrong-pw"));
    ASSERT_TRUE(waitForAlert(QStringLiteral("用户名或密码错误-3")));
    EXPECT_EQ(d.alert()->title(), QStringLiteral("连接失败"));
    EXPECT_EQ(d.alert()->actionTitles(), QStringList({"确定"}));
    EXPECT_TRUE(analytics.calls.contains("event:Shool_wifi_openfailed"));
    EXPECT_FALSE(platform::UserDefaults::standard().contains("wifi_id"));
    EXPECT_TRUE(secrets.secrets.isEmpty());
    ASSERT_TRUE(d.tapAlertAction(QStringLiteral("确定")));

    connectSchool(page, kSchoolAccount, kSchoolPassword);
    ASSERT_TRUE(d.waitFor([&] { return online(page); }, 8000));
    EXPECT_EQ(page->promptView()->text(), kOnlineAtOnce);
    EXPECT_TRUE(analytics.calls.contains("event:Shool_wifi_openSucess"));
    const QJsonObject form =
        standin.requests("SchoolPortalLogin").last().toObject()["form"].toObject();
    // The school portal gets the account followed by "@" and the school realm.
    EXPECT_EQ(form["userName"].toString(), kSchoolAccount + "@school.campus.test");
    EXPECT_FALSE(standin.logText().contains(kSchoolPassword));
    // Settled first, because storing the account and the password may complete after the page
    // already shows online.
    d.settle();
    EXPECT_EQ(platform::UserDefaults::standard().string("wifi_id"), kSchoolAccount);
    EXPECT_EQ(secrets.secrets.value("wifi_pwd"), kSchoolPassword);
    // The settings file is flushed to disk so its raw bytes can be searched for the password.
    platform::UserDefaults::standard().synchronize();
    QFile settings(platform::UserDefaults::standard().filePath());
    ASSERT_TRUE(settings.open(QIODevice::ReadOnly));
    EXPECT_FALSE(settings.readAll().contains(kSchoolPassword.toUtf8()));

    // Signed out, the next form is filled from the last success.
    signOut(page);
    ASSERT_TRUE(waitForHud(QStringLiteral("下线成功")));
    // The success message lasts one second of virtual time before the page turns offline.
    d.advance(1000);
    ASSERT_TRUE(offline(page));
    d.tap(page->onlineButton());
    ASSERT_TRUE(waitForAlert(QStringLiteral("请输入您的校园网账户")));
    EXPECT_EQ(d.alert()->textFields().at(0)->text(), kSchoolAccount);
    EXPECT_EQ(d.alert()->textFields().at(1)->text(), kSchoolPassword);
}

// Without a keyring the sign-in still succeeds; only the account is remembered, the password field
// comes back empty, and the log says why without naming the password.
TEST_F(WifiPages, WithoutAKeyringTheSignInCountsAndThePasswordIsNotRemembered) {
    QTemporaryDir logDir;
    platform::setLogFile(logDir.filePath("log.txt"));
    secrets.available = false;
    auto* page = school();
    connectSchool(page, kSchoolAccount, kSchoolPassword);
    ASSERT_TRUE(d.waitFor([&] { return online(page); }, 8000));
    d.settle();
    signOut(page);
    ASSERT_TRUE(waitForHud(QStringLiteral("下线成功")));
    d.advance(1000);
    d.tap(page->onlineButton());
    ASSERT_TRUE(waitForAlert(QStringLiteral("请输入您的校园网账户")));
    EXPECT_EQ(d.alert()->textFields().at(0)->text(), kSchoolAccount);
    EXPECT_EQ(d.alert()->textFields().at(1)->text(), QString());
    // Clearing the log file path before reading lets the file be read with all its lines in it.
    platform::setLogFile(QString());
    QFile log(logDir.filePath("log.txt"));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(log.readAll());
    EXPECT_TRUE(
        text.contains(QStringLiteral("school WiFi password not kept: No keyring available")));
    EXPECT_FALSE(text.contains(kSchoolPassword));
}

// --- portals that do not answer ----------------------------------------------------------------

struct SilenceCase {
    // op is the StandIn operation to hold; timeoutMs is the time-out the page's sign-in is
    // expected to use.
    const char* name;
    bool carrier;
    const char* op;
    qint64 timeoutMs;
};
void PrintTo(const SilenceCase& c, std::ostream* os) {
    *os << c.name;
}
class SilentPortal : public WifiPages, public ::testing::WithParamInterface<SilenceCase> {};

// The held reply is a success, so only the time-out can explain the failure alert.
TEST_P(SilentPortal, SignInGivesUpAfterItsTimeOut) {
    const SilenceCase& c = GetParam();
    // Held, never released: a success that comes too late for the time-out.
    standin.hold(c.op, 200, portalBody(R"({"errorNumber":1})"));
    if (c.carrier) {
        connectCarrier(carrier(), kIccid);
    } else {
        connectSchool(school(), kSchoolAccount, kSchoolPassword);
    }
    ASSERT_TRUE(d.waitFor([&] { return standin.countOf(c.op) == 1; }));
    pause(150);  // the upload's progress restarts the time-out; let it arrive first
    // One millisecond short, the progress HUD still shows and no alert is open.
    d.advance(c.timeoutMs - 1);
    EXPECT_EQ(d.hudText(), QStringLiteral("连接上网中"));
    EXPECT_EQ(d.alert(), nullptr);
    d.advance(1);
    // The message joins the error text and its code with "-"; the time-out's code is -1001, hence
    // the two dashes.
    ASSERT_TRUE(waitForAlert(QStringLiteral("请求超时。--1001")));
    EXPECT_EQ(d.alert()->title(), QStringLiteral("连接失败"));
}

INSTANTIATE_TEST_SUITE_P(Cases, SilentPortal,
                         ::testing::Values(SilenceCase{"School", false, "SchoolPortalLogin", 10000},
                                           SilenceCase{"Carrier", true, "CarrierPortalLogin",
                                                       20000}),
                         [](const auto& info) { return info.param.name; });

// Both flags start on so that either page opens online. The held sign-out is never answered.
TEST_F(WifiPages, ASignOutWithoutAnswerToastsAfterTenSecondsAndStaysOnline) {
    Constant::setGlobalIsSchoolWIFIOnline(true);
    Constant::setGlobalIsUnicomWIFIOnline(true);
    for (const char* op : {"SchoolPortalLogout", "CarrierPortalLogout"}) {
        ZTWifiPageController* page = QString(op).startsWith("School")
                                         ? static_cast<ZTWifiPageController*>(school())
                                         : carrier();
        ASSERT_TRUE(online(page));
        standin.hold(op, 200, QString());  // never released
        signOut(page);
        EXPECT_EQ(d.hudText(), QStringLiteral("正在下线..."));
        ASSERT_TRUE(d.waitFor([&] { return standin.countOf(op) == 1; }));
        pause(150);
        // 9999 ms keeps the progress HUD; the last millisecond gives a toast that ends in code 0,
        // and the page stays online.
        d.advance(9999);
        EXPECT_EQ(d.hudText(), QStringLiteral("正在下线..."));
        d.advance(1);
        ASSERT_TRUE(waitForHud(QStringLiteral("请求超时。-0"))) << op;
        EXPECT_TRUE(online(page));
        const QString before = page->promptView()->text();
        d.advance(2000);
        // The counter keeps ticking after a failed sign-out.
        EXPECT_NE(page->promptView()->text(), before) << "the count goes on";
    }
}

// --- signing out ------------------------------------------------------------------------------

struct SignOutCase {
    // status and body are the scripted sign-out answer; the rows show that any 200 counts as
    // signed out.
    const char* name;
    int status;
    QByteArray body;
};
void PrintTo(const SignOutCase& c, std::ostream* os) {
    *os << c.name;
}
class SignOutReply : public WifiPages, public ::testing::WithParamInterface<SignOutCase> {};

// The page still looks online for 999 ms of the success message and turns offline at the 1000th.
// The global flag clears, the timer is gone, and the offline prompt is not rewritten by a later
// tick.
TEST_P(SignOutReply, AnyTwoHundredSignsOutAfterTheOneSecondSuccess) {
    Constant::setGlobalIsSchoolWIFIOnline(true);
    auto* page = school();
    ASSERT_TRUE(online(page));
    standin.script("SchoolPortalLogout", GetParam().status, GetParam().body);
    signOut(page);
    ASSERT_TRUE(waitForHud(QStringLiteral("下线成功")));
    EXPECT_EQ(d.hudKind(), platform::ProgressHUD::Kind::Success);
    d.advance(999);
    EXPECT_TRUE(online(page));
    d.advance(1);
    EXPECT_TRUE(offline(page));
    EXPECT_FALSE(Constant::isGlobalSchoolWIFIOnline());
    EXPECT_FALSE(page->countingOnlineTimer());
    EXPECT_TRUE(page->promptView()->text().startsWith(QStringLiteral("请点击")));
    d.advance(3000);
    EXPECT_TRUE(page->promptView()->text().startsWith(QStringLiteral("请点击")));
    // The support line stands once.
    EXPECT_EQ(d.findAll(page->supportLabel()->text()).size(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SignOutReply,
    ::testing::Values(SignOutCase{"Empty", 200, ""}, SignOutCase{"Undecodable", 200, "%%%"},
                      SignOutCase{
                          "ErrorNumber3", 200,
                          portalBody(R"({"errorNumber":3,"portServIncludeFailedReason":"x"})")}),
    [](const auto& info) { return info.param.name; });

// The student goes back while "下线成功" shows: the phone is off the portal all the same, and the
// page opened again offers to connect.
TEST_F(WifiPages, ASignOutHoldsWhenThePageIsLeftDuringItsMessage) {
    // Popping during the success message does not stop the sign-out from completing; the next
    // school page opens offline.
    Constant::setGlobalIsSchoolWIFIOnline(true);
    auto* page = school();
    ASSERT_TRUE(online(page));
    signOut(page);
    ASSERT_TRUE(waitForHud(QStringLiteral("下线成功")));
    nav->popViewController(false);
    d.settle();
    d.advance(1000);
    EXPECT_FALSE(Constant::isGlobalSchoolWIFIOnline());
    EXPECT_TRUE(offline(school()));
}

// Another screen's toast in place of the progress display lets the student go back while the
// portal is asked: what the portal then answers holds all the same, and the page opened again
// shows it (and a sign-in's account is kept).
struct LeftCase {
    const char* name;
    bool carrier;
    bool signIn;
    const char* op;
};
void PrintTo(const LeftCase& c, std::ostream* os) {
    *os << c.name;
}
class LeftWhileAsked : public WifiPages, public ::testing::WithParamInterface<LeftCase> {};

// A toast from another screen takes the place of the progress HUD, which lets the page be popped
// while the request is held. The portal's answer is then delivered with no page on screen.
TEST_P(LeftWhileAsked, ThePortalsAnswerHolds) {
    const LeftCase& c = GetParam();
    // Reads the global online flag that belongs to this row's page.
    auto flag = [&] {
        return c.carrier ? Constant::isGlobalUnicomWIFIOnline()
                         : Constant::isGlobalSchoolWIFIOnline();
    };
    // Sign-out rows start with both flags on, so the page opens online.
    if (!c.signIn) {
        Constant::setGlobalIsSchoolWIFIOnline(true);
        Constant::setGlobalIsUnicomWIFIOnline(true);
    }
    ZTWifiPageController* page = c.carrier ? static_cast<ZTWifiPageController*>(carrier())
                                           : static_cast<ZTWifiPageController*>(school());
    standin.hold(c.op);
    if (!c.signIn)
        signOut(page);
    else if (c.carrier)
        connectCarrier(static_cast<ZTHomeUnicomWifiController*>(page), kIccid);
    else
        connectSchool(static_cast<ZTHomeSchoolWifiController*>(page), kSchoolAccount,
                      kSchoolPassword);
    ASSERT_TRUE(d.waitFor([&] { return standin.countOf(c.op) == 1; }));
    ZTHub::toast(QStringLiteral("刷新失败"));
    nav->popViewController(false);
    d.settle();
    standin.release(c.op);
    // Waits until every network task has finished, so the flag and the stored account are read
    // after the reply has been handled.
    ASSERT_TRUE(d.waitFor([] { return platform::DataTask::unfinishedCount() == 0; }, 8000));
    d.settle();
    // A sign-in leaves the flag on and a sign-out leaves it off, even though the page that asked
    // is gone.
    EXPECT_EQ(flag(), c.signIn);
    auto* again = c.carrier ? static_cast<ZTWifiPageController*>(carrier())
                            : static_cast<ZTWifiPageController*>(school());
    EXPECT_EQ(online(again), c.signIn);
    if (c.signIn && c.carrier)
        EXPECT_EQ(platform::UserDefaults::standard().string("UNICOM_WIFI_ID"), kIccid);
    if (c.signIn && !c.carrier)
        EXPECT_EQ(platform::UserDefaults::standard().string("wifi_id"), kSchoolAccount);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LeftWhileAsked,
    ::testing::Values(LeftCase{"SchoolSignIn", false, true, "SchoolPortalLogin"},
                      LeftCase{"CarrierSignIn", true, true, "CarrierPortalLogin"},
                      LeftCase{"SchoolSignOut", false, false, "SchoolPortalLogout"},
                      LeftCase{"CarrierSignOut", true, false, "CarrierPortalLogout"}),
    [](const auto& info) { return info.param.name; });

TEST_F(WifiPages, AFailedSignOutToastsAndTheCountGoesOn) {
    // The 500 ends as a toast ending in "-0" with text before it; the page stays online and the
    // counter goes on from the start date, reaching 00:00:05.
    Constant::setGlobalIsUnicomWIFIOnline(true);
    auto* page = carrier();
    standin.script("CarrierPortalLogout", 500, "down");
    signOut(page);
    ASSERT_TRUE(d.waitFor([&] { return d.hudText().endsWith("-0") && d.hudText().size() > 2; }));
    EXPECT_TRUE(online(page));
    d.advance(5000);
    EXPECT_EQ(page->promptView()->text(),
              QStringLiteral("当前已经连接到互联网。\n连接时间 00:00:05"));
    // The next try signs out.
    signOut(page);
    ASSERT_TRUE(waitForHud(QStringLiteral("下线成功")));
    d.advance(1000);
    EXPECT_TRUE(offline(page));
}

// Both pages count from the one shared start date: 40 s in, the carrier page reads 00:00:40.
TEST_F(WifiPages, AStopOnOnePageRestartsTheOthersCount) {
    Constant::setGlobalIsSchoolWIFIOnline(true);
    Constant::setGlobalIsUnicomWIFIOnline(true);
    auto* schoolPage = school();
    d.advance(40000);
    auto* carrierPage = carrier();
    // Both count from the one start date.
    EXPECT_EQ(carrierPage->promptView()->text(),
              QStringLiteral("当前已经连接到互联网。\n连接时间 00:00:40"));
    // Under the carrier page the school page's count rests; back in sight it reads right at once.
    EXPECT_FALSE(schoolPage->countingOnlineTimer()->isActive());
    d.advance(60000);
    nav->popViewController(false);
    d.settle();
    EXPECT_EQ(schoolPage->promptView()->text(),
              QStringLiteral("当前已经连接到互联网。\n连接时间 00:01:40"));
    EXPECT_TRUE(schoolPage->countingOnlineTimer()->isActive());
    carrierPage = carrier();
    // Signing out on the carrier page resets the shared count. The school page then reads 0 or 1
    // s, depending on whether the reset fell before or after the second one-second advance.
    signOut(carrierPage);
    ASSERT_TRUE(waitForHud(QStringLiteral("下线成功")));
    d.advance(1000);
    ASSERT_TRUE(offline(carrierPage));
    d.advance(1000);
    nav->popViewController(false);
    d.settle();
    EXPECT_TRUE(schoolPage->promptView()->text().endsWith(QStringLiteral("00:00:00")) ||
                schoolPage->promptView()->text().endsWith(QStringLiteral("00:00:01")))
        << schoolPage->promptView()->text().toStdString();
}

// --- one portal request at a time -----------------------------------------------------------

// Another screen's toast (the Square feed's refresh failure, say) takes the place of the progress
// display while a request is on its way; the connect button is in reach again, but a second tap
// sends nothing and the first reply settles the page.
struct BusyCase {
    // op is the request held while the second tap is made; in the CarrierAccount row it is the
    // account lookup, not the portal.
    const char* name;
    bool carrier;
    const char* op;  // held while the second attempt is made
};
void PrintTo(const BusyCase& c, std::ostream* os) {
    *os << c.name;
}
class BusyPage : public WifiPages, public ::testing::WithParamInterface<BusyCase> {};

// The page may or may not open a form on the second tap; if it does, the form is filled and
// confirmed, and it still must not produce a second request.
TEST_P(BusyPage, ASecondConnectWhileTheFirstIsOnItsWaySendsNothing) {
    const BusyCase& c = GetParam();
    ZTWifiPageController* page = nullptr;
    standin.hold(c.op);
    if (c.carrier) {
        auto* carrierPage = carrier();
        page = carrierPage;
        connectCarrier(carrierPage, kIccid);
    } else {
        auto* schoolPage = school();
        page = schoolPage;
        connectSchool(schoolPage, kSchoolAccount, kSchoolPassword);
    }
    ASSERT_TRUE(d.waitFor([&] { return standin.countOf(c.op) == 1; }));
    ZTHub::toast(QStringLiteral("刷新失败"));
    d.settle();
    d.tap(page->onlineButton());
    d.settle();
    if (d.alert()) {
        fillAlert(c.carrier ? QStringList{kIccid} : QStringList{kSchoolAccount, kSchoolPassword});
        d.tapAlertAction(QStringLiteral("确定"));
    }
    // The pause gives any second request time to reach the service before the first one is
    // released.
    pause(300);
    standin.release(c.op);
    ASSERT_TRUE(d.waitFor([&] { return online(page); }, 8000));
    pause(300);
    // Only one request to the held operation, no alert left open and no progress HUD still
    // spinning.
    EXPECT_EQ(standin.countOf(c.op), 1);
    EXPECT_TRUE(online(page));
    EXPECT_EQ(d.alert(), nullptr);
    EXPECT_FALSE(d.hudVisible() && d.hudKind() == platform::ProgressHUD::Kind::Progress);
}

INSTANTIATE_TEST_SUITE_P(Cases, BusyPage,
                         ::testing::Values(BusyCase{"SchoolSignIn", false, "SchoolPortalLogin"},
                                           BusyCase{"CarrierAccount", true, "GetUnicomWIFI"},
                                           BusyCase{"CarrierSignIn", true, "CarrierPortalLogin"}),
                         [](const auto& info) { return info.param.name; });

// "下线成功" lets touches through for its second while the page still looks online.
TEST_F(WifiPages, ASignOutGoesOutOnceAndNotFromAnOfflinePage) {
    // A second confirmation during the message.
    Constant::setGlobalIsSchoolWIFIOnline(true);
    auto* page = school();
    signOut(page);
    ASSERT_TRUE(waitForHud(QStringLiteral("下线成功")));
    d.tap(page->offlineButton());
    if (d.alert()) d.tapAlertAction(QStringLiteral("好"));
    d.advance(1000);
    pause(300);
    d.advance(1000);
    EXPECT_EQ(standin.countOf("SchoolPortalLogout"), 1);
    EXPECT_TRUE(offline(page));

    // An alert opened during the message and confirmed once the page is offline.
    Constant::setGlobalIsUnicomWIFIOnline(true);
    auto* carrierPage = carrier();
    signOut(carrierPage);
    ASSERT_TRUE(waitForHud(QStringLiteral("下线成功")));
    d.tap(carrierPage->offlineButton());
    d.advance(1000);
    ASSERT_TRUE(offline(carrierPage));
    if (d.alert()) d.tapAlertAction(QStringLiteral("好"));
    pause(300);
    EXPECT_EQ(standin.countOf("CarrierPortalLogout"), 1);
    EXPECT_TRUE(offline(carrierPage));
    EXPECT_FALSE(Constant::isGlobalUnicomWIFIOnline());
}

// --- how they look ----------------------------------------------------------------------------

TEST_F(WifiPages, Renders) {
    // Four snapshots: carrier offline, school online, carrier online, school offline. Each page
    // gets a title and is settled or advanced before its render.
    auto* page = carrier();
    page->setTitle(QStringLiteral("联通WIFI"));
    d.settle();
    d.renderWindow("wifi_carrier_offline");
    Constant::setGlobalIsSchoolWIFIOnline(true);
    auto* schoolPage = school();
    schoolPage->setTitle(QStringLiteral("校园WIFI"));
    // 3725 s of virtual time passes before the school online snapshot, the same span the carrier
    // test reads as 01:02:05.
    d.advance(3725 * 1000);
    d.renderWindow("wifi_school_online");
    // Back to the root before the flags are switched, so the pages opened next read the new online
    // state.
    nav->popToRootViewController(false);
    d.settle();
    Constant::setGlobalIsUnicomWIFIOnline(true);
    Constant::setGlobalIsSchoolWIFIOnline(false);
    carrier()->setTitle(QStringLiteral("联通WIFI"));
    d.advance(65000);
    d.renderWindow("wifi_carrier_online");
    school()->setTitle(QStringLiteral("校园WIFI"));
    d.settle();
    d.renderWindow("wifi_school_offline");
}

}  // namespace
}  // namespace zt::test
