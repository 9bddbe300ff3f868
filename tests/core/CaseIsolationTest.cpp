// A test binary run as one process: each case still starts as in a process of its own
// (tests/support/CaseIsolation.h). Two probes run in a child process of this binary, the first
// leaving behind what cases leave (cache rows, user defaults, the scopes replies bind to, a
// verification-code count still running, the configuration, cookies, the network watch, handlers
// and limits), the second looking for it.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QNetworkCookie>
#include <QPointer>
#include <QProcess>

#include "account/ZTValiCodeButton.h"
#include "core/Constant.h"
#include "core/ZTScopes.h"
#include "core/cache/ZTSQLitManager.h"
#include "core/cache/ZTSQLiteTool.h"
#include "core/model/ZTAccount.h"
#include "core/model/ZTVersion.h"
#include "platform/foundation/Config.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/image/ImageCache.h"
#include "platform/net/HTTPCookieStorage.h"
#include "platform/net/ReachabilityMonitor.h"
#include "platform/services/LocalPaymentClient.h"
#include "platform/ui/screens/ProgressHUD.h"
#include "tests/support/TestEnv.h"

namespace {

const char* const kProbe = "ZT_CASE_ISOLATION_PROBE";

// The scopes the first probe bound work to; a reply bound to them must not act in the next case.
QPointer<const QObject> g_accountScopeLeft;
QPointer<const QObject> g_sessionScopeLeft;

void leaveStateBehind() {
    ZTVersion version;
    version.baseAddress = QStringLiteral("http://left/api");
    ASSERT_TRUE(
        ZTSQLitManager::sharemanager().saveDateWithObject(version, "T_Verson", 0, "verson"));
    Constant::setSessionID(QStringLiteral("sid-left"));
    Constant::setGlobalAccount(std::make_shared<ZTAccount>());
    g_accountScopeLeft = ZTScopes::account();
    g_sessionScopeLeft = ZTScopes::session();
    Constant::setGlobalIsSchoolWIFIOnline(true);
    // A count on the real clock outlives its button and records every second.
    auto* button = new ZTValiCodeButton();
    button->startCountdown(60);
    delete button;
    platform::Config::shared().set(QStringLiteral("screen/size"), QStringLiteral("320x480"));
    QNetworkCookie sid("SID", "sid-left");
    sid.setDomain(QStringLiteral("www.campus.test"));
    platform::HTTPCookieStorage::shared().setCookie(sid);
    platform::ReachabilityMonitor::shared().setForcedNotReachable(true);
    ZTSQLiteTool::shareTool().setNetFlag(true);
    platform::LocalPaymentClient::instance().setPayHandler(
        [](const QString&, const QString&, auto done) {
            done({{"resultStatus", "6001"}});
        });
    platform::ImageCache::shared().setMemoryCostLimit(1024);
    platform::ProgressHUD::shared().setOffsetFromCenter(QPointF(0, 100));
    QFile log(zt::test::home() + "/left.log");
    ASSERT_TRUE(log.open(QIODevice::WriteOnly));
}

void findNothingLeft() {
    EXPECT_FALSE(ZTSQLitManager::sharemanager().readJson("T_Verson", 0, "verson"));
    EXPECT_TRUE(Constant::sessionID().isNull());
    EXPECT_EQ(Constant::globalAccount(), nullptr);
    EXPECT_TRUE(g_accountScopeLeft.isNull()) << "the account scope outlived its case";
    EXPECT_TRUE(g_sessionScopeLeft.isNull()) << "the session scope outlived its case";
    EXPECT_FALSE(Constant::isGlobalSchoolWIFIOnline());
    zt::test::spin(1200);  // a count left running would have ticked
    EXPECT_FALSE(platform::UserDefaults::standard().contains(ZTValiCodeButton::kDefaultsKey));
    EXPECT_FALSE(platform::Config::shared().value(QStringLiteral("screen/size")).isValid());
    EXPECT_TRUE(platform::HTTPCookieStorage::shared().cookies().isEmpty());
    EXPECT_FALSE(platform::ReachabilityMonitor::shared().isForcedNotReachable());
    EXPECT_FALSE(ZTSQLiteTool::shareTool().netFlag());
    std::optional<QVariantMap> paid;
    platform::LocalPaymentClient::instance().payOrder("partner=\"1\"", "kovari", nullptr,
                                                      [&](const QVariantMap& r) { paid = r; });
    ASSERT_TRUE(zt::test::waitFor([&] { return paid.has_value(); }));
    EXPECT_EQ(paid->value("resultStatus").toString(), "4000") << "no pay handler";
    EXPECT_EQ(platform::ImageCache::shared().memoryCostLimit(),
              platform::ImageCache::kDefaultMemoryBytes);
    EXPECT_EQ(platform::ProgressHUD::shared().offsetFromCenter(), QPointF());
    EXPECT_FALSE(QFile::exists(zt::test::home() + "/left.log"));
}

class Probe : public ::testing::Test {
public:
    explicit Probe(void (*body)()) : body_(body) {}
    void TestBody() override { body_(); }

private:
    void (*body_)();
};

// The probes are cases of the child process only, in this order.
const bool kProbesRegistered = [] {
    if (!qEnvironmentVariableIsSet(kProbe)) return false;
    ::testing::RegisterTest("CaseIsolationProbe", "LeavesStateBehind", nullptr, nullptr, __FILE__,
                            __LINE__, [] { return new Probe(&leaveStateBehind); });
    ::testing::RegisterTest("CaseIsolationProbe", "FindsNothingLeft", nullptr, nullptr, __FILE__,
                            __LINE__, [] { return new Probe(&findNothingLeft); });
    return true;
}();

}  // namespace

TEST(CaseIsolation, ACaseFindsNothingTheCaseBeforeLeft) {
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(kProbe, "1");
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=CaseIsolationProbe.*")});
    ASSERT_TRUE(child.waitForFinished(120000));
    const QByteArray output = child.readAll();
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
    EXPECT_TRUE(output.contains("[  PASSED  ] 2 tests.")) << output.toStdString();
}
