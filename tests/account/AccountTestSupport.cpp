#include "tests/account/AccountTestSupport.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QLineEdit>

#include "app/AppDelegate.h"
#include "app/ZTIndexController.h"
#include "app/ZTRootViewController.h"
#include "core/AppConfig.h"
#include "core/Constant.h"
#include "core/cache/ZTSQLitManager.h"
#include "core/ui/ZTHub.h"
#include "platform/foundation/Config.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/net/DataTask.h"
#include "platform/ui/screens/AlertController.h"
#include "platform/ui/screens/Application.h"
#include "platform/ui/screens/Window.h"

namespace zt::test {

void AccountTest::SetUp() {
    standin = std::make_unique<StandIn>();
    ASSERT_TRUE(standin->isRunning());
    registerAppConfigDefaults();
    platform::Config::shared().set(QStringLiteral("api/host"), standin->apiHost());
    Driver::Options options;
    options.makeWindow = false;
    d = std::make_unique<Driver>(options);
    app = AppDelegate::launch();
    d->settle();
    ASSERT_TRUE(waitForRoot<ZTIndexController>()) << "the welcome screen never showed";
}

void AccountTest::TearDown() {
    delete app;
    app = nullptr;
    // gtest runs TearDown also after a failed SetUp, where d may still be null.
    if (d) d->settle();
    // Application, globals and standard defaults are reset only after the app is gone, so no state
    // of this test reaches the next one.
    platform::Application::shared().reset();
    Constant::setGlobalAccount(nullptr);
    Constant::setGlobalContext(nullptr);
    Constant::setGlobalVersion(nullptr);
    platform::UserDefaults::resetStandard();
    d.reset();
    standin.reset();
}

platform::ViewController* AccountTest::root() const {
    return app && app->window() ? app->window()->rootViewController() : nullptr;
}

bool AccountTest::waitForTop(const char* className, int timeoutMs) {
    return d->waitFor(
        [&] {
            auto* top = d->topViewController();
            // Compares the exact class name, so a subclass of the named screen does not count.
            return top && QString(top->metaObject()->className()) == className;
        },
        timeoutMs);
}

void AccountTest::openSignIn() {
    auto* index = rootAs<ZTIndexController>();
    ASSERT_NE(index, nullptr);
    d->tap(reinterpret_cast<QWidget*>(index->loginButton()));
    d->settle();
    ASSERT_TRUE(waitForTop("ZTLoginPhoneController"));
}

void AccountTest::openSignUp() {
    auto* index = rootAs<ZTIndexController>();
    ASSERT_NE(index, nullptr);
    d->tap(reinterpret_cast<QWidget*>(index->registerButton()));
    d->settle();
    ASSERT_TRUE(waitForTop("ZTVerificationPhoneNumController"));
}

void AccountTest::signInFromIndex(const QString& phone, const QString& password) {
    openSignIn();
    fill("phoneTextField", phone);
    fill("passwordTextField", password);
    tap(QStringLiteral("登录"));
    ASSERT_TRUE(waitForHud(QStringLiteral("登陆成功")));
    // Virtual time is moved on a second after the success message before the tabs are awaited.
    d->advance(1000);
    ASSERT_TRUE(waitForRoot<ZTRootViewController>());
}

QLineEdit* AccountTest::fill(const QString& objectName, const QString& text) {
    auto* field = qobject_cast<QLineEdit*>(d->findByName(objectName));
    EXPECT_NE(field, nullptr) << objectName.toStdString();
    // EXPECT rather than ASSERT, since gtest's ASSERT cannot be used in a function that returns a
    // value; the test is marked failed and null is returned.
    if (!field) return nullptr;
    field->clear();
    d->type(field, text);
    return field;
}

void AccountTest::tap(const QString& text) {
    EXPECT_TRUE(d->tap(text)) << "nothing shows " << text.toStdString();
}

bool AccountTest::waitForHud(const QString& text, int timeoutMs) {
    return d->waitForHud(text, timeoutMs);
}

bool AccountTest::waitForReply(int timeoutMs) {
    return d->waitForReply(timeoutMs);
}

bool AccountTest::waitForAlert(const QString& message, int timeoutMs) {
    return d->waitForAlert(message, timeoutMs);
}

void AccountTest::pause(int ms) {
    d->pause(ms);
}

int AccountTest::sentWithASecondTapOnItsWay(const SendButton& send) {
    const int before = standin->countOf(send.op);
    standin->hold(send.op);
    tap(send.button);
    if (!send.confirm.isEmpty()) EXPECT_TRUE(d->tapAlertAction(send.confirm));
    EXPECT_TRUE(d->waitFor([&] { return standin->countOf(send.op) == before + 1; }));
    ZTHub::toast(QStringLiteral("服务器开小差了···"));
    tap(send.button);
    EXPECT_EQ(d->alert(), nullptr) << "the second tap asks for nothing";
    // The result is not checked here, because the expectation above has already recorded any
    // alert.
    if (!send.confirm.isEmpty()) d->tapAlertAction(send.confirm);
    standin->release(send.op);
    EXPECT_TRUE(d->waitFor([] { return platform::DataTask::unfinishedCount() == 0; }));
    d->settle();
    d->advance(1000);
    pause();
    return standin->countOf(send.op) - before;
}

QJsonObject AccountTest::lastForm(const QString& op) const {
    const QJsonArray all = standin->requests(op);
    return all.isEmpty() ? QJsonObject() : all.last().toObject().value("form").toObject();
}

QByteArray AccountTest::cachedLauncherRow() {
    const auto bytes = ZTSQLitManager::sharemanager().readJson(QStringLiteral("T_Lancher"), 0,
                                                               QStringLiteral("lancher"));
    // An absent row gives empty bytes.
    return bytes ? *bytes : QByteArray();
}

}  // namespace zt::test
