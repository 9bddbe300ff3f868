/*
 * Tests the local platform services: the analytics log, the SSID provider's choice between an
 * nmcli program and the "wifi/ssid" setting, the URL filter, payment and push delivery, and the
 * secret store without a keyring. The analytics tests share one file in the data directory, and
 * freshAnalyticsLog deletes it first so each test counts only its own lines. The SSID cases write
 * the process-wide Config and clear it after each run. LocalPaymentClient is a single instance, so
 * a pay handler set in one test stays until it is reset. Callbacks that arrive later are awaited
 * with zt::test::waitFor or zt::test::spin, which run the event loop.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>
#include <optional>
#include <thread>

#include "platform/foundation/Config.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Paths.h"
#include "platform/services/Analytics.h"
#include "platform/services/LocalPaymentClient.h"
#include "platform/services/PushClient.h"
#include "platform/services/SSIDProvider.h"
#include "platform/services/SecretStore.h"
#include "platform/services/URLOpener.h"
#include "tests/support/TestEnv.h"

using namespace platform;

namespace {

// Decodes the file as UTF-8 and drops empty pieces, so the trailing newline after the last report
// adds no entry and the count equals the number of reports. A file that cannot be opened gives an
// empty list.
QStringList readLines(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

// All group and other bits together: masking a file's permissions with this gives 0 only when the
// owner alone has access.
constexpr auto kGroupOrOther = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                               QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;

QString freshAnalyticsLog() {
    const QString path = paths::dataDir() + "/analytics.log";
    QFile::remove(path);
    return path;
}

}  // namespace

// Seven calls yield five lines. The null page name and the empty event each write nothing. The
// start line carries the version but not the key.
TEST(Analytics, LocalClientWritesOneOwnerOnlyLinePerReport) {
    const QString path = freshAnalyticsLog();
    auto analytics = Analytics::makeLocal();
    AnalyticsOptions options;
    options.appVersion = "2.1.3";
    analytics->startWithAppKey("0123456789abcdef01234567", options);
    analytics->beginLogPageView("联通wifi页面");
    analytics->event("Unicom_wifi_OpenSucess");
    analytics->endLogPageView("联通wifi页面");
    analytics->beginLogPageView(QString());  // an absent page name reports nothing
    analytics->event("");
    // The newline and tab inside the name come out as spaces ("forged event line"), so the report
    // stays one line and its tab-separated fields keep their places.
    analytics->event("forged\nevent\tline");

    ASSERT_TRUE(QFileInfo::exists(path));
    EXPECT_EQ(QFileInfo(path).permissions() & kGroupOrOther, 0);
    const QStringList lines = readLines(path);
    ASSERT_EQ(lines.size(), 5) << lines.join("\n").toStdString();
    EXPECT_TRUE(lines[0].contains("\tstart\t"));
    EXPECT_TRUE(lines[0].contains("\t2.1.3\t"));
    EXPECT_FALSE(lines[0].contains("0123456789abcdef01234567")) << "the key is masked";
    EXPECT_TRUE(lines[1].endsWith("\tpage_begin\t联通wifi页面"));
    EXPECT_TRUE(lines[2].endsWith("\tevent\tUnicom_wifi_OpenSucess"));
    EXPECT_TRUE(lines[3].endsWith("\tpage_end\t联通wifi页面"));
    EXPECT_TRUE(lines[4].endsWith("\tevent\tforged event line"));
    // Each line starts with a readable time.
    EXPECT_TRUE(QDateTime::fromString(lines[0].section(u'\t', 0, 0), Qt::ISODateWithMs).isValid());
}

// The log already exists with ReadOther set. The client must take that bit away and append after
// "earlier", not truncate the file.
TEST(Analytics, NarrowsAnExistingWorldReadableLogAndAppends) {
    const QString path = freshAnalyticsLog();
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("earlier\n");
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther);
    }
    Analytics::makeLocal()->event("Later");
    EXPECT_EQ(QFileInfo(path).permissions() & kGroupOrOther, 0);
    const QStringList lines = readLines(path);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0], "earlier");
    EXPECT_TRUE(lines[1].endsWith("\tevent\tLater"));
}

// Four threads send 50 events each, so 200 lines are expected. Each line must hold exactly two
// tabs, which fails if writes from two threads mix within one line.
TEST(Analytics, ReportsFromManyThreadsEachStayWhole) {
    const QString path = freshAnalyticsLog();
    auto analytics = Analytics::makeLocal();
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < 50; ++i) analytics->event(QString("E%1_%2").arg(t).arg(i));
        });
    for (auto& th : threads) th.join();
    const QStringList lines = readLines(path);
    ASSERT_EQ(lines.size(), 200);
    for (const QString& l : lines) EXPECT_EQ(l.count(u'\t'), 2) << l.toStdString();
}

// The local provider's sources in order: NetworkManager, then the setting, then nothing.
struct SSIDCase {
    // Also the test name suffix, through the naming lambda of the instantiation and through
    // PrintTo.
    const char* name;
    const char* nmcliScript;  // nullptr: no nmcli on the machine
    // Stored under "wifi/ssid" before the provider is made. With an empty setting and no answer
    // from nmcli, the provider returns an empty map.
    const char* setting;
    QVariantMap expected;
};

// gtest prints the parameter through this, showing only the case name instead of the struct's
// bytes.
void PrintTo(const SSIDCase& c, std::ostream* os) {
    *os << c.name;
}

class SSIDProviderSources : public ::testing::TestWithParam<SSIDCase> {};

// The program path lies in a fresh temporary directory, so a case without a script has nothing at
// that path. A case with a script gets a /bin/sh file the owner may run.
TEST_P(SSIDProviderSources, AnswersFromTheFirstSourceThatKnows) {
    const SSIDCase& c = GetParam();
    QTemporaryDir dir;
    QString program = dir.path() + "/nmcli";  // absent unless the case writes it
    if (c.nmcliScript) {
        QFile f(program);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray("#!/bin/sh\n") + c.nmcliScript + "\n");
        f.close();
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    Config::shared().set("wifi/ssid", QString::fromUtf8(c.setting));
    auto provider = SSIDProvider::makeLocal(program);
    EXPECT_EQ(provider->currentNetworkInfo(), c.expected);
    Config::shared().clear();
}

// In NmcliActiveWins the C literal "\\\\:" puts "\\:" in the script, and printf turns that into
// "\:". The provider must pick the line that begins "yes", split it on unescaped colons and
// unescape the rest, giving SSID "Campus:Net" and BSSID "AA:BB:CC". NmcliHangsUsesSetting expects
// the provider to stop waiting on a program that sleeps and fall back to the setting.
INSTANTIATE_TEST_SUITE_P(
    Cases, SSIDProviderSources,
    ::testing::Values(
        SSIDCase{"NoNmcliUsesSetting", nullptr, "CMCC-EDU", {{"SSID", "CMCC-EDU"}}},
        SSIDCase{"NoNmcliNoSetting", nullptr, "", {}},
        SSIDCase{"NmcliFailsUsesSetting", "exit 8", "CMCC-EDU", {{"SSID", "CMCC-EDU"}}},
        SSIDCase{"NmcliNotOnWifiUsesSetting",
                 "echo 'no:Other:AA\\:BB'",
                 "CMCC-EDU",
                 {{"SSID", "CMCC-EDU"}}},
        SSIDCase{"NmcliActiveWins",
                 "printf 'no:Other:11\\\\:22\\nyes:Campus\\\\:Net:AA\\\\:BB\\\\:CC\\n'",
                 "CMCC-EDU",
                 {{"SSID", "Campus:Net"}, {"BSSID", "AA:BB:CC"}}},
        SSIDCase{"NmcliHangsUsesSetting", "sleep 5", "CMCC-EDU", {{"SSID", "CMCC-EDU"}}},
        // Asked for a list older than its scan interval, nmcli scans first (seconds): the
        // network in use is read from the list as it stands.
        SSIDCase{"NmcliIsNeverMadeToScan",
                 "case \"$*\" in *'list --rescan no') echo 'yes:Campus:AA\\:BB';; *) sleep 5;; "
                 "esac",
                 "",
                 {{"SSID", "Campus"}, {"BSSID", "AA:BB"}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(URLOpener, OnlyWebAddressesAreOpenable) {
    struct Case {
        const char* url;
        bool ok;
    };
    const Case cases[] = {
        {"http://campus.test/app", true},
        {"HTTPS://campus.test/", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"itms-apps://example/app", false},
        {"http:///nohost", false},
        {"", false},
    };
    for (const auto& [url, ok] : cases) EXPECT_EQ(URLOpener::isOpenable(QUrl(url)), ok) << url;
}

// payOrder must not call back before it returns, since result is still empty then. The failure
// comes later on the main thread with resultStatus "4000".
TEST(PaymentClient, WithoutAPayHandlerTheCallerHearsAFailureLaterOnTheMainThread) {
    auto& client = LocalPaymentClient::instance();
    QVariantMap result;
    bool onMain = false;
    client.payOrder("partner=\"1\"", "kovari", nullptr, [&](const QVariantMap& r) {
        result = r;
        onMain = dispatch::isMainThread();
    });
    EXPECT_TRUE(result.isEmpty()) << "never inline";
    ASSERT_TRUE(zt::test::waitFor([&] { return !result.isEmpty(); }));
    EXPECT_EQ(result.value("resultStatus").toString(), "4000");
    EXPECT_TRUE(onMain);
}

// The handler answers twice from a detached thread. Only the first answer may reach the callback,
// on the main thread, carrying the scheme that was passed in.
TEST(PaymentClient, HandlerResultReachesTheMainThreadOnceAndNotAClosedScreen) {
    auto& client = LocalPaymentClient::instance();
    client.setPayHandler([](const QString&, const QString& scheme, auto done) {
        std::thread([done, scheme] {
            done({{"resultStatus", "9000"}, {"scheme", scheme}});
            done({{"resultStatus", "6001"}});  // a second answer is dropped
        }).detach();
    });
    QList<QVariantMap> results;
    bool onMain = false;
    QObject screen;
    client.payOrder("o", "kovari", &screen, [&](const QVariantMap& r) {
        results << r;
        onMain = dispatch::isMainThread();
    });
    ASSERT_TRUE(zt::test::waitFor([&] { return !results.isEmpty(); }));
    // Runs the event loop a while longer so a second answer, if it were forwarded, would have
    // arrived before the count is checked.
    zt::test::spin(50);
    ASSERT_EQ(results.size(), 1);
    EXPECT_EQ(results[0].value("resultStatus").toString(), "9000");
    EXPECT_EQ(results[0].value("scheme").toString(), "kovari");
    EXPECT_TRUE(onMain);

    bool reached = false;
    auto* closed = new QObject;
    // The screen is deleted before the event loop runs, so a result for it must never reach the
    // callback.
    client.payOrder("o", "kovari", closed, [&](const QVariantMap&) { reached = true; });
    delete closed;
    zt::test::spin(100);
    EXPECT_FALSE(reached);
    // The client is shared, so the handler is cleared to stop it affecting later tests.
    client.setPayHandler({});
}

// A payload delivered on the main thread reaches the receiver before deliverNotification returns.
// One delivered from another thread is posted to the main thread and awaited.
TEST(PushClient, InjectedPayloadReachesTheReceiverOnTheMainThread) {
    auto client = PushClient::makeLocal();
    EXPECT_TRUE(client->registrationID().isEmpty());
    QList<QVariantMap> received;
    bool onMain = false;
    QObject owner;
    client->setReceiver(&owner, [&](const QVariantMap& p) {
        received << p;
        onMain = dispatch::isMainThread();
    });
    const QVariantMap payload{{"Mode", "2"}, {"Address", "http://campus.test/n/1"}};
    client->deliverNotification(payload);
    ASSERT_EQ(received.size(), 1);  // at once on the main thread
    std::thread([&] { client->deliverNotification(payload); }).join();
    ASSERT_TRUE(zt::test::waitFor([&] { return received.size() == 2; }));
    EXPECT_EQ(received[1], payload);
    EXPECT_TRUE(onMain);
}

TEST(SecretStore, WithoutAKeyringFailsAndWritesNothingInPlainText) {
    // No session bus: no keyring can be reached, as in a container.
    qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    auto store = SecretStore::makeLocal("campus-test");
    const QString secret = "s3cret-Wifi-Pa55";
    std::optional<SecretResult> wrote, read;
    // With no session bus the write must fail with a non-empty error message, and the read must
    // fail with an empty value.
    store->set("wifi_pwd", secret, nullptr, [&](const SecretResult& r) { wrote = r; });
    ASSERT_TRUE(zt::test::waitFor([&] { return wrote.has_value(); }, 20000));
    EXPECT_FALSE(wrote->ok);
    EXPECT_FALSE(wrote->error.isEmpty());
    store->get("wifi_pwd", nullptr, [&](const SecretResult& r) { read = r; });
    ASSERT_TRUE(zt::test::waitFor([&] { return read.has_value(); }, 20000));
    EXPECT_FALSE(read->ok);
    EXPECT_TRUE(read->value.isEmpty());

    // Walks every file under the test home, hidden ones included, and fails on any that contains
    // the secret's UTF-8 bytes.
    QDirIterator it(zt::test::home(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile f(it.next());
        if (f.open(QIODevice::ReadOnly))
            EXPECT_FALSE(f.readAll().contains(secret.toUtf8())) << f.fileName().toStdString();
    }
}
