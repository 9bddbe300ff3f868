// The process-wide state and the three server records it holds: shared objects, the kept
// start date in virtual time, the session id in user defaults, the version number, sizes.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPointer>
#include <QSettings>
#include <QWidget>

#include "core/AppConfig.h"
#include "core/Constant.h"
#include "core/ZTScopes.h"
#include "core/cache/ZTSQLitManager.h"
#include "core/model/ZTAccount.h"
#include "core/model/ZTContext.h"
#include "core/model/ZTDefaultExtensionItem.h"
#include "core/model/ZTVersion.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Config.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/reactive/Subject.h"

using platform::Error;
using platform::fromJson;

namespace {

// Installs a VirtualClock so start dates are exact, and in TearDown puts back every process-wide
// value these cases change.
class GlobalState : public ::testing::Test {
protected:
    void SetUp() override {
        platform::Clock::install(&clock);
        registerAppConfigDefaults();
    }
    void TearDown() override {
        // The globals live for the whole process, so each is cleared here or it would leak into
        // the next case.
        Constant::setGlobalAccount(nullptr);
        Constant::setGlobalContext(nullptr);
        Constant::setGlobalVersion(nullptr);
        Constant::resetGlobalStartCoutingDate();
        Constant::setSessionID(QString());
        platform::Config::shared().clear();
        // Puts back the version text that the application version cases expect at their start.
        QCoreApplication::setApplicationVersion("2.1.3");
        // Detaches the clock before the fixture that owns it is destroyed, which happens right
        // after TearDown.
        platform::Clock::install(nullptr);
    }
    // Time only moves when a case calls advance.
    platform::VirtualClock clock;
};

// Builds an init reply from raw JSON members. leaveOut drops the member whose quoted key matches
// exactly, and account is added as raw JSON under "Account". Example: initReply({},
// "AgreementAddress") gives the eight other members and no account.
QByteArray initReply(const QByteArray& account = {}, const QByteArray& leaveOut = {}) {
    QList<QByteArray> members = {
        R"("SessionID":"s-1")",
        R"("Logon":true)",
        R"("SchoolSSID":"CAMPUS")",
        R"("UnicomSSID":"CU-CAMPUS")",
        R"("AboutAddress":"http://127.0.0.1/about")",
        R"("AgreementAddress":"http://127.0.0.1/agreement")",
        R"("SchoolWIFIGuideAddress":"http://127.0.0.1/school")",
        R"("UnicomWIFIGuideAddress":"http://127.0.0.1/unicom")",
        R"("Status":0)",
    };
    if (!leaveOut.isEmpty())
        members.removeIf([&](const QByteArray& m) { return m.startsWith("\"" + leaveOut + "\""); });
    if (!account.isEmpty()) members << "\"Account\":" + account;
    return "{" + members.join(',') + "}";
}

}  // namespace

TEST_F(GlobalState, ContextIsTheSameObjectFromBothReadsAndAfterReplacement) {
    EXPECT_EQ(Constant::globalContext(), nullptr);
    auto first = fromJson<ZTContext>(initReply());
    ASSERT_TRUE(first);
    Constant::setGlobalContext(first);
    EXPECT_EQ(Constant::globalContext(), first);
    // Both readers return the same pointer, not copies.
    EXPECT_EQ(Constant::getGlobalContext(), first);

    // The sign-in changes the context in place; every reader sees it.
    Constant::getGlobalContext()->logon = false;
    EXPECT_FALSE(Constant::globalContext()->logon);

    auto account = std::make_shared<ZTAccount>();
    Constant::setGlobalAccount(account);
    auto second = fromJson<ZTContext>(initReply());
    Constant::setGlobalContext(second);
    EXPECT_EQ(Constant::globalContext(), second);
    EXPECT_EQ(Constant::getGlobalContext(), second);
    // Setting a new context does not touch the separately stored account.
    EXPECT_EQ(Constant::globalAccount(), account);  // replacing the context keeps the account
}

TEST_F(GlobalState, GlobalAccountIsOneSharedObject) {
    auto account =
        fromJson<ZTAccount>(R"({"Status":0,"Nickname":"小明","MobilePhone":"13800000000"})");
    ASSERT_TRUE(account);
    Constant::setGlobalAccount(account);

    // Two holders share one object, so an edit by either is seen by both and by later reads.
    std::shared_ptr<ZTAccount> heldByMeTab = Constant::globalAccount();
    std::shared_ptr<ZTAccount> heldByEditor = Constant::globalAccount();
    heldByEditor->nickname = "新昵称";
    heldByEditor->mobilePhone = "138****0000";
    EXPECT_EQ(heldByMeTab->nickname, "新昵称");
    EXPECT_EQ(Constant::globalAccount()->mobilePhone, "138****0000");
    EXPECT_EQ(Constant::globalAccount().get(), account.get());
}

// Work bound to a scope runs while the scope lasts: the account's while the same student is the
// signed-in account (a refreshed record of theirs, a sign-out that leaves it in place), the
// session's until a sign-out forgets it.
TEST_F(GlobalState, ScopesEndWithAnotherStudentAndWithAForgottenSession) {
    // Makes a fresh account object per call; only accountID tells two students apart.
    const auto student = [](const char* id) {
        auto account = std::make_shared<ZTAccount>();
        account->accountID = QString::fromLatin1(id);
        return account;
    };
    Constant::setGlobalAccount(student("10001"));
    QPointer<const QObject> first = ZTScopes::account();
    // A new object with the same accountID keeps the account scope alive and the same.
    Constant::setGlobalAccount(student("10001"));
    EXPECT_TRUE(first) << "the same student's record again";
    EXPECT_EQ(ZTScopes::account(), first.data());
    // A different accountID ends the old scope, which the QPointer shows by going null.
    Constant::setGlobalAccount(student("10002"));
    EXPECT_FALSE(first) << "another student";
    QPointer<const QObject> second = ZTScopes::account();
    // Clearing the account also ends its scope.
    Constant::setGlobalAccount(nullptr);
    EXPECT_FALSE(second);

    QPointer<const QObject> session = ZTScopes::session();
    EXPECT_EQ(ZTScopes::session(), session.data());
    // The session scope ends as soon as this is called, ahead of any reply that arrives later.
    ZTSQLitManager::sharemanager().forgetSignedInSessionLater();
    EXPECT_FALSE(session) << "ended at once, before any later reply";
    // Asking again creates the scope for the next session.
    EXPECT_NE(ZTScopes::session(), nullptr) << "the next session's";

    // A reply bound to an ended scope does nothing.
    platform::Subject<int> reply;
    int heard = 0;
    // The subscription is bound to the current session scope. Ending that scope must silence it
    // even though the subject is still alive.
    reply.signal().subscribe(ZTScopes::session(), [&](int) { ++heard; });
    ZTSQLitManager::sharemanager().forgetSignedInSession();
    reply.sendNext(1);
    EXPECT_EQ(heard, 0);
}

// Worked example: the first read fixes the date at the clock's time, and 65 s later it has not
// moved. After the reset and 1 s more, the new date equals the clock, 66,000 ms after the first.
TEST_F(GlobalState, StartCountingDateIsKeptUntilResetThenStartsAnew) {
    const QDateTime first = Constant::getGlobalStartCountingDate();
    EXPECT_EQ(first, clock.now());
    clock.advance(65'000);
    EXPECT_EQ(Constant::getGlobalStartCountingDate(), first);

    Constant::resetGlobalStartCoutingDate();
    clock.advance(1'000);
    const QDateTime second = Constant::getGlobalStartCountingDate();
    EXPECT_EQ(second, clock.now());
    EXPECT_EQ(first.msecsTo(second), 66'000);
}

// The session id reaches the file (written on the defaults' own thread, waited for here).
TEST_F(GlobalState, SessionIdReachesTheFileAndNullRemovesIt) {
    EXPECT_TRUE(Constant::sessionID().isNull());
    Constant::setSessionID("s-42");
    EXPECT_EQ(Constant::sessionID(), "s-42");
    auto& defaults = platform::UserDefaults::standard();
    const QString file = defaults.filePath();
    // Waits for the write on the defaults' own thread, so the file read below sees it.
    defaults.synchronize();
    EXPECT_EQ(QSettings(file, QSettings::IniFormat).value("SESSION_ID").toString(), "s-42");

    Constant::setSessionID(QString());
    EXPECT_TRUE(Constant::sessionID().isNull());
    defaults.synchronize();
    // Setting a null id removes the key from the file, rather than writing an empty value.
    EXPECT_FALSE(QSettings(file, QSettings::IniFormat).contains("SESSION_ID"));

    Constant::setLastValidPhoneNumber("13800000000");
    EXPECT_EQ(Constant::getLastValidPhoneNumber(), "13800000000");
}

// Worked examples: " 10.25beta" skips the blank and stops at the letters, and "v2.1" gives 0
// because it does not start with a number. "1e+x" gives 1.0 because an exponent without digits is
// not consumed, while "1e2x" gives 100.
TEST_F(GlobalState, AppVersionIsTheLeadingDecimalNumber) {
    struct Case {
        const char* text;
        double expected;
    };
    const Case cases[] = {
        {"2.1", 2.1},  {"2.1.3", 2.1},  {"3", 3.0},    {" 10.25beta", 10.25},
        {"v2.1", 0.0}, {"", 0.0},       {".5", 0.5},   {"-.", 0.0},
        {"+2.", 2.0},  {"1e2x", 100.0}, {"1e+x", 1.0}, {"2.5E-1", 0.25},
    };
    for (const auto& [text, expected] : cases) {
        SCOPED_TRACE(text);
        // Each row changes the process-wide version; TearDown puts back "2.1.3".
        QCoreApplication::setApplicationVersion(text);
        EXPECT_DOUBLE_EQ(Constant::appVersion(), expected);
    }
}

TEST_F(GlobalState, SizesComeFromTheLogicalScreen) {
    // Without a "screen/size" entry, the defaults loaded in SetUp give 375 by 667.
    EXPECT_EQ(Constant::screenWidth(), 375);
    EXPECT_EQ(Constant::screenHeight(), 667);

    platform::Config::shared().set("screen/size", "320x568");
    EXPECT_EQ(Constant::screenWidth(), 320);
    EXPECT_EQ(Constant::screenHeight(), 568);
    // For the 320-wide screen the photo size is a square of 92.4 on each side.
    const QSizeF photo = Constant::topicItemImageSize();
    EXPECT_NEAR(photo.width(), 92.4, 1e-9);
    EXPECT_NEAR(photo.height(), 92.4, 1e-9);

    struct Case {
        const char* text;
        double width, height;
    };
    // Any text that is not two positive numbers joined by x falls back to the default phone in
    // full, never to one good part.
    const Case cases[] = {
        {" 390 X 844.5\t", 390, 844.5},  // blanks around the parts, either x, decimals
        {"wide", 375, 667},              // unreadable: the default phone
        {"320x", 375, 667},
        {"320.x480", 375, 667},
        {"-320x480", 375, 667},
        {"0x480", 375, 667},
        {"320x480px", 375, 667},
        {"320 480", 375, 667},
    };
    for (const auto& [text, width, height] : cases) {
        SCOPED_TRACE(text);
        platform::Config::shared().set("screen/size", text);
        EXPECT_DOUBLE_EQ(Constant::screenWidth(), width);
        EXPECT_DOUBLE_EQ(Constant::screenHeight(), height);
    }
}

TEST_F(GlobalState, ImagesComeFromTheResourcesAndBuiltInEntriesAreNewEachTime) {
    EXPECT_FALSE(Constant::avatorPlaceholderImage().isNull());
    const platform::Image input = Constant::inputBackgroundImage();
    ASSERT_FALSE(input.isNull());
    EXPECT_TRUE(input.isStretchable());
    // The stretch caps are half of the image size, truncated to whole pixels.
    EXPECT_EQ(input.leftCapWidth(), int(input.size().width() * 0.5));
    EXPECT_EQ(input.topCapHeight(), int(input.size().height() * 0.5));

    const auto items = Constant::defaultExtensionItems();
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items[0]->name, "校园WIFI");
    EXPECT_EQ(items[0]->icon.name(), "school_wif");
    EXPECT_EQ(items[0]->referenceClassName, "ZTHomeSchoolWifiController");
    EXPECT_EQ(items[1]->name, "联通WIFI");
    EXPECT_EQ(items[1]->referenceClassName, "ZTHomeUnicomWifiController");
    // Each call builds new entries, so an entry from an earlier call is never the same object.
    EXPECT_NE(Constant::defaultExtensionItems()[0], items[0]);
}

TEST_F(GlobalState, KeyWindowIsTheWindowSetAndForgottenWhenItCloses) {
    EXPECT_EQ(Constant::keyWindow(), nullptr);
    auto* window = new QWidget;
    Constant::setKeyWindow(window);
    EXPECT_EQ(Constant::keyWindow(), window);
    delete window;
    // Deleting the widget alone clears the key window, so no dangling pointer is left behind.
    EXPECT_EQ(Constant::keyWindow(), nullptr);
}

// avatarUrl is never null, even when the reply has no "AvatarUrl". "RequirePayment" is read as
// either a number or a bool.
TEST(AccountModel, DerivedReadsOfAvatarAndPayment) {
    struct Case {
        const char* json;
        const char* avatarUrl;
        bool requirePayment;
    };
    const Case cases[] = {
        {R"({"Status":0,"AvatarUrl":""})", "", false},
        {R"({"Status":0})", "", false},
        {R"({"Status":0,"AvatarUrl":"http://127.0.0.1/a.png","RequirePayment":1})",
         "http://127.0.0.1/a.png", true},
        {R"({"Status":0,"RequirePayment":0})", "", false},
        {R"({"Status":0,"RequirePayment":true})", "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        auto account = fromJson<ZTAccount>(c.json);
        ASSERT_TRUE(account);
        EXPECT_FALSE(account->avatarUrl().isNull());
        EXPECT_EQ(account->avatarUrl(), c.avatarUrl);
        EXPECT_EQ(account->requirePayment(), c.requirePayment);
    }
}

TEST(AccountModel, WritesWhatItReadAndNeverTheAvatarImage) {
    auto account = fromJson<ZTAccount>(
        R"({"Status":0,"Msg":"ok","AccountID":"a1","Gender":2,"Nickname":"n","RequirePayment":1})");
    ASSERT_TRUE(account);
    EXPECT_EQ(account->gender, 2);
    // The image is set so the test can show that it is left out of the written JSON.
    account->avatarImage = QImage(4, 4, QImage::Format_RGB32);
    const QJsonObject written = account->toJsonObject();
    EXPECT_EQ(written.keys(),
              (QStringList{"AccountID", "Gender", "Msg", "Nickname", "RequirePayment", "Status"}));
    EXPECT_EQ(written.value("RequirePayment"), QJsonValue(1));

    Error error;
    // A reply without "Status" is rejected, and the error names the missing key path.
    EXPECT_EQ(fromJson<ZTAccount>(R"({"Nickname":"n"})", &error), nullptr);  // envelope required
    EXPECT_EQ(error.userInfo.value(platform::kJsonModelKeyPathKey).toString(), "Status");
}

TEST(ContextModel, InitReplyRules) {
    Error error;
    auto context = fromJson<ZTContext>(
        initReply(R"({"Status":0,"AccountID":"a1","Nickname":"小明","RequirePayment":1})"), &error);
    ASSERT_TRUE(context);
    EXPECT_EQ(context->sessionID, "s-1");
    EXPECT_TRUE(context->logon);
    EXPECT_EQ(context->schoolSSID, "CAMPUS");
    ASSERT_TRUE(context->account);
    EXPECT_EQ(context->account->nickname, "小明");
    EXPECT_TRUE(context->account->requirePayment());
    // A reply without "Msg" leaves msg null.
    EXPECT_TRUE(context->msg.isNull());

    // Nothing reads the agreement address, yet a reply without it does not parse.
    EXPECT_EQ(fromJson<ZTContext>(initReply({}, "AgreementAddress"), &error), nullptr);
    EXPECT_EQ(error.domain, platform::kJsonModelErrorDomain);
    EXPECT_EQ(error.userInfo.value(platform::kJsonModelKeyPathKey).toString(), "AgreementAddress");

    // An account that does not parse (no "Status") is only absent.
    for (const QByteArray& account :
         {QByteArray(R"({"Nickname":"x"})"), QByteArray("\"x\""), QByteArray("null")}) {
        SCOPED_TRACE(account.toStdString());
        auto withBadAccount = fromJson<ZTContext>(initReply(account), &error);
        ASSERT_TRUE(withBadAccount);
        EXPECT_EQ(withBadAccount->account, nullptr);
    }

    // The cache keeps the written form; it reads back with the same keys.
    auto again = fromJson<ZTContext>(context->toJsonData(), &error);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->toJsonObject(), context->toJsonObject());
    EXPECT_EQ(again->account->accountID, "a1");
}

// The version record carries no Status envelope. "MinVersion" given as text is still read as a
// number.
TEST(VersionModel, ReadsTheRecordWithoutAnEnvelope) {
    auto version = fromJson<ZTVersion>(
        R"({"BaseAddress":"http://127.0.0.1:8088/api","LastVersion":2.2,"MinVersion":"1.5"})");
    ASSERT_TRUE(version);
    EXPECT_EQ(version->baseAddress, "http://127.0.0.1:8088/api");
    EXPECT_DOUBLE_EQ(version->lastVersion, 2.2);
    EXPECT_DOUBLE_EQ(version->minVersion, 1.5);
    EXPECT_TRUE(version->updateAddress.isNull());
    EXPECT_FALSE(version->toJsonObject().contains("Status"));
    // A record that carries "Status" is rejected.
    EXPECT_EQ(fromJson<ZTVersion>(R"({"BaseAddress":"x","LastVersion":2.2,"Status":0})"), nullptr);
}
