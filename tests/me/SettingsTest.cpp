// The settings list against the stand-in: its rows in both modes, the reachability test before
// every row, the version check and the sign-out.

#include <QCoreApplication>
#include <QJsonDocument>

#include "app/ZTIndexController.h"
#include "core/Constant.h"
#include "core/cache/ZTSQLitManager.h"
#include "core/cache/ZTSQLiteTool.h"
#include "core/model/ZTAccount.h"
#include "core/ui/ZTSetUpView.h"
#include "core/ui/ZTStackView.h"
#include "me/ZTSetUpController.h"
#include "platform/foundation/Config.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/net/ReachabilityMonitor.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/screens/AlertController.h"
#include "platform/ui/screens/NavigationController.h"
#include "platform/ui/screens/TabBarController.h"
#include "tests/me/MeTestSupport.h"

using namespace zt::test;

namespace {

class Settings : public MeTest {
protected:
    // The titles and tags of the rows, group by group.
    static QStringList rows(ZTSetUpController* s) {
        QStringList out;
        // Every group gives two entries, its above row and then its below row. So the student
        // list's six entries come from three groups, and the review list's four entries come from
        // two. Each entry reads as tag, space, title, for example "1000 手机号码".
        for (ZTStackView* g : s->groups()) {
            for (ZTSetUpView* r : {g->aboveView(), g->belowView()})
                out << QStringLiteral("%1 %2").arg(r->tag()).arg(r->titleLabel()->text());
        }
        return out;
    }
    // A session context as Init answers it.
    static QString contextBody(const QString& sid) {
        // The JSON has Logon false and the given session id. Sign-out tests script it as the Init
        // reply so that the new id can be looked for under SESSION_ID afterwards.
        return QString::fromUtf8(QJsonDocument(QJsonObject{
                                                   {"SessionID", sid},
                                                   {"Logon", false},
                                                   {"SchoolSSID", "S"},
                                                   {"UnicomSSID", "U"},
                                                   {"AboutAddress", "http://x/about"},
                                                   {"AgreementAddress", "http://x/a"},
                                                   {"SchoolWIFIGuideAddress", "http://x/s"},
                                                   {"UnicomWIFIGuideAddress", "http://x/u"},
                                                   {"Status", 0},
                                               })
                                     .toJson());
    }
};

// rows lists the expected entries in the format rows() builds, group by group.
struct ModeCase {
    const char* name;
    bool review;
    QStringList rows;
};

class SettingsModes : public Settings, public ::testing::WithParamInterface<ModeCase> {};

// Storing this value under the "time" key before launch switches the list to its review rows. The
// student case stores nothing.
TEST_P(SettingsModes, RowsInGroupsWithTheStoredPhoneNumberAndTheVersion) {
    if (GetParam().review)
        platform::UserDefaults::standard().setValue(QStringLiteral("time"), "qvzzss");
    launch();
    ZTSetUpController* s = openSettings();
    ASSERT_NE(s, nullptr);
    // Settling lets the list, the phone number and the version label fill in before they are read.
    d->settle();
    EXPECT_EQ(rows(s), GetParam().rows);
    EXPECT_EQ(s->title(), "设置");
    // The first group's upper row is the phone number row. Its value label shows the sample number
    // the scripted account carries.
    EXPECT_EQ(s->groups().first()->aboveView()->valueLabel()->text(), StandIn::kSamplePhone);
    // The version label shows the application version with a "V " prefix.
    EXPECT_EQ(s->versionLabel()->text(), "V 2.1.3");
    EXPECT_NE(d->find("V 2.1.3"), nullptr);
    EXPECT_TRUE(s->tabBarController()->isTabBarHidden());
}

// Review mode drops tags 1002 and 1003, the feedback and version rows. The other rows keep their
// tags, so the gaps in the numbering show which rows are gone.
INSTANTIATE_TEST_SUITE_P(Both, SettingsModes,
                         ::testing::Values(ModeCase{"Student",
                                                    false,
                                                    {"1000 手机号码", "1001 修改密码",
                                                     "1002 意见反馈", "1003 版本更新",
                                                     "1004 关于我们", "1005 退出登录"}},
                                           ModeCase{"Review",
                                                    true,
                                                    {"1000 手机号码", "1001 修改密码",
                                                     "1004 关于我们", "1005 退出登录"}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Settings, EveryRowOpensItsScreen) {
    launch();
    ZTSetUpController* s = openSettings();
    ASSERT_NE(s, nullptr);
    // Version update and sign-out are left out because they raise an alert rather than push a
    // screen.
    const QList<QPair<QString, const char*>> rows = {
        {"手机号码", "ZTModifyPhoneNumController"},
        {"修改密码", "ZTModifyPasswordController"},
        {"意见反馈", "ZTFeedbackController"},
        {"关于我们", "ZTAboutOursController"},
    };
    for (const auto& [title, screen] : rows) {
        tap(title);
        EXPECT_TRUE(waitForTop(screen)) << title.toStdString();
        EXPECT_EQ(d->navigationStack().size(), 3) << "pushed onto the settings' stack";
        // The pushed screen's request must finish before the pop, so no reply is outstanding when
        // the next row is tapped.
        ASSERT_TRUE(waitForReply(10000));
        // The pop is not animated and is followed by a settle, so settings is on top at once for
        // the assert below.
        d->navigationController()->popViewController(false);
        d->settle();
        ASSERT_EQ(d->topViewController(), s);
    }
}

TEST_F(Settings, WithoutNetworkEveryRowShowsTheErrorScreenAndNothingElse) {
    launch();
    ZTSetUpController* s = openSettings();
    ASSERT_NE(s, nullptr);
    // The forced state has to reach ZTSQLiteTool's netFlag during the settle. The assert checks
    // that the flag has turned false before any row is tapped.
    platform::ReachabilityMonitor::shared().setForcedNotReachable(true);
    d->settle();
    ASSERT_FALSE(ZTSQLiteTool::shareTool().netFlag());
    // Earlier requests are cleared so the check at the end sees only what the six taps sent.
    standin->resetRequests();
    for (const char* title :
         {"手机号码", "修改密码", "意见反馈", "版本更新", "关于我们", "退出登录"}) {
        tap(title);
        EXPECT_TRUE(waitForTop("ZTErrorViewController")) << title;
        EXPECT_EQ(d->alert(), nullptr) << title;
        EXPECT_FALSE(d->hudVisible()) << title;
        d->swipeBack();
        ASSERT_EQ(d->topViewController(), s);
    }
    pause();
    // If any op was sent, the failure message lists them, separated by commas.
    EXPECT_TRUE(ops().isEmpty()) << ops().join(",").toStdString();
}

// installed is the application version, last is the LastVersion the reply carries, and message is
// the alert text expected when an update is offered.
struct VersionCase {
    const char* installed;
    double last;
    QString message;  // empty: already the newest
};

TEST_F(Settings, VersionCheckComparesTheLeadingDecimalNumber) {
    launch();
    ZTSetUpController* s = openSettings();
    ASSERT_NE(s, nullptr);
    // Only the part up to the second dot is compared as a decimal. "2.1.3" reads as 2.1, which is
    // not below 2.1, so no update. "1.10" reads as 1.10, which is below 1.9, so an update is
    // offered. The offered version is printed with two decimals, so 1.9 becomes "v1.90".
    const QList<VersionCase> cases = {
        {"2.1.3", 2.1, {}},
        {"1.2.3", 1.2, {}},
        {"1.10", 1.9, "发现新版本v1.90是否需要更新?"},
        {"2.1.3", 2.2, "发现新版本v2.20是否需要更新?"},
    };
    for (const VersionCase& c : cases) {
        QCoreApplication::setApplicationVersion(c.installed);
        standin->set("lastVersion", c.last);
        // The first check's reply is held while the display is read.
        const QString version = QStringLiteral(R"({"BaseAddress": "%1/api", "LastVersion": %2, )"
                                               R"("MinVersion": 1.0, "UpdateAddress": ""})")
                                    .arg(standin->baseUrl())
                                    .arg(c.last);
        standin->hold("Version", 200, version);
        tap("版本更新");
        // While the reply is held, the progress display shows the checking text.
        EXPECT_TRUE(d->hudVisible() && d->hudText() == "检查更新中") << c.installed;
        standin->release("Version");
        const QString expected = c.message.isEmpty() ? QStringLiteral("已经是最新版本") : c.message;
        ASSERT_TRUE(waitForAlert(expected)) << c.installed << " against " << c.last;
        EXPECT_FALSE(d->hudVisible());
        EXPECT_EQ(d->alert()->title(), "提示");
        if (c.message.isEmpty()) {
            // When already up to date, the alert has a single action and nothing is opened.
            EXPECT_EQ(d->alert()->actionTitles(), QStringList({"确定"}));
            ASSERT_TRUE(d->tapAlertAction("确定"));
        } else {
            EXPECT_EQ(d->alert()->actionTitles(), QStringList({"取消", "确定"}));
            // Cancelling opens nothing. The second tap asks again, and confirming hands over
            // exactly one address, the store URL from the configuration.
            ASSERT_TRUE(d->tapAlertAction("取消"));
            EXPECT_TRUE(opener.opened.isEmpty());
            tap("版本更新");
            ASSERT_TRUE(waitForAlert(c.message));
            ASSERT_TRUE(d->tapAlertAction("确定"));
            ASSERT_EQ(opener.opened.size(), 1);
            // takeFirst empties the opener's list for the next case.
            EXPECT_EQ(opener.opened.takeFirst(),
                      QUrl(platform::Config::shared().string("store/url")));
        }
        d->settle();
        EXPECT_EQ(d->alert(), nullptr);
    }
    // The last request belongs to the final case, where "2.1.3" was sent as "2.1".
    EXPECT_EQ(lastRequest("Version").value("query").toObject().value("Version").toString(), "2.1");
    // The default version is restored for the tests that follow.
    QCoreApplication::setApplicationVersion("2.1.3");
}

TEST_F(Settings, AFailedVersionCheckToastsTheClientsTextNeverTheReplysMessage) {
    launch();
    ASSERT_NE(openSettings(), nullptr);
    standin->script("Version", 500, R"({"Status": 7, "Msg": "服务器维护中"})");
    tap("版本更新");
    ASSERT_TRUE(waitForReply());
    EXPECT_EQ(d->hudKind(), platform::ProgressHUD::Kind::Error);
    // A 500 shows the client's own text with the status code, and the reply's Msg is not used.
    EXPECT_EQ(d->hudText(), "请求失败（500）");
    EXPECT_EQ(d->alert(), nullptr);

    // A dropped connection reads as the platform's sentence for it.
    standin->script("Version", 0, QString(), 0, true, 2);
    tap("版本更新");
    ASSERT_TRUE(waitForReply());
    EXPECT_EQ(d->hudKind(), platform::ProgressHUD::Kind::Error);
    EXPECT_FALSE(d->hudText().isEmpty());
    // The error text is non-empty and is not the earlier reply's Msg.
    EXPECT_NE(d->hudText(), "服务器维护中");
}

TEST_F(Settings, SignOutEndsOnTheWelcomeScreenWithTheNewSession) {
    launch();
    ZTSetUpController* s = openSettings();
    ASSERT_NE(s, nullptr);
    auto& cache = ZTSQLitManager::sharemanager();
    // Two cache entries are written so their removal on sign-out can be checked.
    ASSERT_TRUE(cache.saveJson("{}", "T_Lancher", 0, "lancher"));
    ASSERT_TRUE(cache.saveJson("{}", "T_UserInfo", 0, "userInfo"));
    const auto account = Constant::globalAccount();

    tap("退出登录");
    ASSERT_TRUE(waitForAlert("是否退出登录"));
    EXPECT_EQ(d->alert()->title(), "提示");
    EXPECT_EQ(d->alert()->actionTitles(), QStringList({"取消", "确定"}));
    // Requests are cleared so the cancel can be shown to send nothing and to leave settings on
    // top.
    standin->resetRequests();
    ASSERT_TRUE(d->tapAlertAction("取消"));
    pause();
    EXPECT_TRUE(ops().isEmpty());
    EXPECT_EQ(d->topViewController(), s);

    standin->script("Init", 200, contextBody("sid-after-sign-out"));
    tap("退出登录");
    ASSERT_TRUE(waitForAlert("是否退出登录"));
    // Logout is held so the progress text can be read before the reply.
    standin->hold("Logout");
    ASSERT_TRUE(d->tapAlertAction("确定"));
    EXPECT_EQ(d->hudText(), "退出登录中...");
    standin->release("Logout");
    ASSERT_TRUE(waitForHud("退出成功"));
    // Logout and then Init are sent. Logout still carries the old session kSid, and the id from
    // Init's reply is stored.
    EXPECT_EQ(ops(), QStringList({"Logout", "Init"}));
    EXPECT_EQ(header(lastRequest("Logout"), "SID"), kSid);
    EXPECT_EQ(platform::UserDefaults::standard().string("SESSION_ID"), "sid-after-sign-out");
    EXPECT_FALSE(cache.readJson("T_Lancher", 0, "lancher"));
    EXPECT_FALSE(cache.readJson("T_UserInfo", 0, "userInfo"));
    EXPECT_EQ(Constant::globalAccount(), account) << "the account stays until the next sign-in";

    d->advance(900);
    // The success message lasts 1000 ms. At 900 ms the root is not yet the welcome screen, and at
    // 1000 ms it is.
    EXPECT_EQ(qobject_cast<ZTIndexController*>(root()), nullptr) << "the message lasts 1 s";
    d->advance(100);
    d->settle();
    EXPECT_NE(qobject_cast<ZTIndexController*>(root()), nullptr);
}

TEST_F(Settings, ARefusedSignOutToastsItsMessageAndStays) {
    launch();
    ZTSetUpController* s = openSettings();
    ASSERT_NE(s, nullptr);
    standin->resetRequests();
    // Status 3 with a Msg is refused: the Msg is shown, Init is not sent, and the session id is
    // kept.
    standin->script("Logout", 200, R"({"Status": 3, "Msg": "当前无法退出"})");
    tap("退出登录");
    ASSERT_TRUE(waitForAlert("是否退出登录"));
    ASSERT_TRUE(d->tapAlertAction("确定"));
    ASSERT_TRUE(waitForHud("当前无法退出"));
    pause();
    EXPECT_EQ(ops(), QStringList({"Logout"})) << "no Init after a refusal";
    EXPECT_EQ(d->topViewController(), s);
    EXPECT_EQ(platform::UserDefaults::standard().string("SESSION_ID"), kSid);

    // A refusal without a message passes the response check: the sign-out goes on.
    standin->script("Logout", 200, R"({"Status": 3, "Msg": ""})");
    tap("退出登录");
    ASSERT_TRUE(waitForAlert("是否退出登录"));
    ASSERT_TRUE(d->tapAlertAction("确定"));
    ASSERT_TRUE(waitForHud("退出成功"));
    // The ops accumulate because nothing is reset: the refused Logout, then the second Logout and
    // its Init.
    EXPECT_EQ(ops(), QStringList({"Logout", "Logout", "Init"}));
}

TEST_F(Settings, ASignOutWhoseInitFailsStaysSignedIn) {
    launch();
    ZTSetUpController* s = openSettings();
    ASSERT_NE(s, nullptr);
    standin->script("Init", 500, R"({"Status": 9, "Msg": "会话服务异常"})");
    tap("退出登录");
    ASSERT_TRUE(waitForAlert("是否退出登录"));
    ASSERT_TRUE(d->tapAlertAction("确定"));
    // Here the failing Init reply's Msg is what is shown, unlike a failed version check. The
    // session id and the screen stay.
    ASSERT_TRUE(waitForHud("会话服务异常"));
    EXPECT_EQ(d->topViewController(), s);
    EXPECT_EQ(platform::UserDefaults::standard().string("SESSION_ID"), kSid);
}

}  // namespace
