#pragma once

#include <gtest/gtest.h>

#include <QString>
#include <memory>

#include "tests/support/Driver.h"
#include "tests/support/ServiceFakes.h"
#include "tests/support/StandIn.h"

class AppDelegate;
class QLineEdit;

namespace platform {
class ViewController;
}

namespace zt::test {

// A button that sends `op`, and the action of the alert that confirms it (empty: it sends at
// once).
struct SendButton {
    QString button;
    const char* op;
    QString confirm;
};

// A row of a table of steps that send once: the step, brought in sight by the table's fixture,
// and its button. Test names and failure messages show the row by its name.
template <typename Step>
struct OnceCase {
    const char* name;
    Step step;
    SendButton send;
};
template <typename Step>
void PrintTo(const OnceCase<Step>& c, std::ostream* os) {
    *os << c.name;
}

// The whole application against its own stand-in service, started as at process start and
// signed out: the welcome screen (index) is the window's root. Outside services are recording
// fakes; time is virtual, replies arrive in real time (waitFor).
class AccountTest : public ::testing::Test, protected FakeServices {
protected:
    void SetUp() override;
    void TearDown() override;

    platform::ViewController* root() const;
    template <class T>
    T* rootAs() const {
        return qobject_cast<T*>(root());
    }
    template <class T>
    bool waitForRoot(int timeoutMs = 10000) {
        return d->waitFor([this] { return rootAs<T>() != nullptr; }, timeoutMs);
    }
    // Waits until the screen in sight at the top is of this class.
    bool waitForTop(const char* className, int timeoutMs = 20000);

    // From the welcome screen: its "登录" (the phone sign-in) or "注册" (sign-up step 1).
    void openSignIn();
    void openSignUp();
    // Signs in through the phone sign-in from the welcome screen and waits for the tabs.
    void signInFromIndex(const QString& phone, const QString& password);

    // The field (by object name) emptied and filled as a person types.
    QLineEdit* fill(const QString& objectName, const QString& text);
    // Taps the visible widget with this text; fails the test when there is none.
    void tap(const QString& text);
    // Waits (real time) until the display shows this text.
    bool waitForHud(const QString& text, int timeoutMs = 20000);
    // Waits until the display shows no progress any more (the reply has arrived).
    bool waitForReply(int timeoutMs = 20000);
    // Waits until the topmost alert has this message.
    bool waitForAlert(const QString& message, int timeoutMs = 20000);
    // Spins the event loop for ms of real time (a reply that should not come).
    void pause(int ms = 200);
    // Sends once, lets another screen's toast (the feed's failed refresh, say) take the place of
    // the progress display while the request is held at the stand-in, and taps the button again,
    // confirming an alert should one come. Answers how many reached the stand-in once the reply
    // is in and a second has passed.
    int sentWithASecondTapOnItsWay(const SendButton& send);
    // The newest code the stand-in sent to the phone.
    QString code(const QString& phone) const { return standin->lastCode(phone); }
    // The form of the last request of the op.
    QJsonObject lastForm(const QString& op) const;
    // The row the cache holds in "T_Lancher", or null.
    static QByteArray cachedLauncherRow();

    std::unique_ptr<StandIn> standin;
    std::unique_ptr<Driver> d;
    AppDelegate* app = nullptr;
};

}  // namespace zt::test
