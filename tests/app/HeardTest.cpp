// What a screen reader hears as a blind student goes through the application, read where the
// desktop's bridge gets it (behind the platform's own filter): each screen that comes is told of
// by a name (its bar's title, its heading, a name that tells it from its tab), also a screen that
// focuses a field of its own, which is heard inside the screen's named panel; and every password
// field reads as one, so that its characters are never spoken.
#include <QAccessible>
#include <QLineEdit>
#include <QPointer>
#include <functional>

#include "account/ZTForgetFinishController.h"
#include "account/ZTForgetNewPasswordController.h"
#include "account/ZTLoginPhoneController.h"
#include "account/ZTLoginStudentNumberController.h"
#include "account/ZTModifyPasswordController.h"
#include "account/ZTSetUpPasswordController.h"
#include "account/ZTSignupFinishController.h"
#include "account/ZTVerificationCodeController.h"
#include "account/ZTVerificationPhoneNumController.h"
#include "account/ZTVerificationStudentController.h"
#include "home/ZTWebViewController.h"
#include "me/ZTUserInfoAcademicFormController.h"
#include "me/ZTUserInfoController.h"
#include "me/ZTUserInfoNicknameController.h"
#include "me/ZTUserInfoQRCodeController.h"
#include "platform/ui/controls/Accessible.h"
#include "platform/ui/screens/NavigationController.h"
#include "platform/ui/screens/TabBarController.h"
#include "square/ZTSquareSendTopicController.h"
#include "tests/app/AppFixture.h"

using namespace zt::test;

namespace {

// The objects whose focus reached the bridge, oldest first.
QList<QPointer<QObject>>& focusHeard() {
    static QList<QPointer<QObject>> all;
    return all;
}
void record(QAccessibleEvent* event) {
    // Resolved at once, as the bridge resolves every update.
    if (QAccessibleInterface* iface = event->accessibleInterface()) (void)iface->role();
    if (event->type() != QAccessible::Focus) return;
    QObject* object = event->object();
    if (!object && event->accessibleInterface()) object = event->accessibleInterface()->object();
    focusHeard().append(object);
}

class Heard : public ScreenReaderRun {
protected:
    void SetUp() override {
        focusHeard().clear();
        AppRun::SetUp();
        activateAccessibility();
        // Behind the filter the window puts in front of it, where the bridge sits.
        QAccessible::installUpdateHandler(&record);
        launchSignedIn(QStringLiteral("sid-heard"));
    }
    void TearDown() override {
        ScreenReaderRun::TearDown();
        QAccessible::installUpdateHandler(nullptr);
        focusHeard().clear();
    }

    // Pushes the screen onto the selected tab's stack and waits until it is on top and settled.
    bool open(platform::ViewController* screen) {
        auto* tabs = rootAs<ZTRootViewController>();
        auto* nav =
            tabs ? qobject_cast<platform::NavigationController*>(tabs->selectedViewController())
                 : nullptr;
        if (!nav) {
            delete screen;
            return false;
        }
        QPointer<platform::ViewController> pushed(screen);
        nav->pushViewController(screen, true);
        return driver->waitFor([&] {
            driver->advance(50);
            return pushed && driver->topViewController() == pushed && waitForIdle();
        });
    }

    // What a screen reader says of the screen as focus comes to it: the name of the panel the
    // last focus told of lies in (the screen itself when it took the focus), else nothing.
    static QString screenHeard() {
        if (focusHeard().isEmpty() || !focusHeard().last()) return QStringLiteral("(no focus)");
        QAccessibleInterface* node = QAccessible::queryAccessibleInterface(focusHeard().last());
        for (; node; node = node->parent())
            if (node->role() == QAccessible::Grouping) return node->text(QAccessible::Name);
        return QStringLiteral("(in no named screen)");
    }
};

struct Arrival {
    const char* name;
    std::function<platform::ViewController*()> make;
    QString heard;
};

TEST_F(Heard, EveryScreenIsNamedAsItComes) {
    const QList<Arrival> arrivals = {
        // A title on the bar only.
        {"sign-up, the phone", [] { return new ZTVerificationPhoneNumController(); }, "注册"},
        {"sign-up, the code", [] { return new ZTVerificationCodeController(); }, "注册"},
        {"sign-up, the password", [] { return new ZTSetUpPasswordController(); }, "注册"},
        {"QR code", [] { return new ZTUserInfoQRCodeController(); }, "我的二维码"},
        {"education record", [] { return new ZTUserInfoAcademicFormController(); }, "添加学历"},
        // A field focused by the screen itself: heard inside the screen's panel.
        {"change of password", [] { return new ZTModifyPasswordController(); }, "修改密码"},
        // No title on the bar: the heading.
        {"sign-up, the student", [] { return new ZTVerificationStudentController(); },
         "认证您的学生身份"},
        {"sign-up, done", [] { return new ZTSignupFinishController(); }, "注册成功"},
        {"recovery, done", [] { return new ZTForgetFinishController(); },
         "密码已重置，请使用新密码登录"},
        {"nickname", [] { return new ZTUserInfoNicknameController(); }, "请输入新昵称"},
        {"a news page",
         [] {
             return new ZTWebViewController(QStringLiteral("about:blank"), -1,
                                            QStringLiteral("开学典礼"));
         },
         "开学典礼"},
        {"a topic with text only",
         [] { return new ZTSquareSendTopicController(ZTSquareSendTopicController::TextOnly); },
         "发布"},
        // Told from the Me tab, whose title its bar shows.
        {"profile", [] { return new ZTUserInfoController(); }, "个人资料"},
    };
    for (const Arrival& a : arrivals) {
        SCOPED_TRACE(a.name);
        ASSERT_TRUE(open(a.make()));
        EXPECT_EQ(screenHeard(), a.heard);
        platform::ViewController* top = driver->topViewController();
        EXPECT_TRUE(focusHeard().last() && focusHeard().last()->isWidgetType() &&
                    (focusHeard().last() == top->view() ||
                     top->view()->isAncestorOf(static_cast<QWidget*>(focusHeard().last().data()))))
            << "the focus told of lies outside the screen";
    }
}

TEST_F(Heard, EveryPasswordFieldReadsAsOne) {
    struct Secure {
        const char* name;
        std::function<platform::ViewController*()> make;
        int fields;
    };
    const QList<Secure> screens = {
        {"sign-in by phone", [] { return new ZTLoginPhoneController(); }, 1},
        {"sign-in by student number", [] { return new ZTLoginStudentNumberController(); }, 1},
        {"sign-up, the password", [] { return new ZTSetUpPasswordController(); }, 1},
        {"recovery, the new password", [] { return new ZTForgetNewPasswordController(); }, 1},
        {"change of password", [] { return new ZTModifyPasswordController(); }, 2},
    };
    for (const Secure& s : screens) {
        SCOPED_TRACE(s.name);
        ASSERT_TRUE(open(s.make()));
        int secure = 0;
        for (auto* field : driver->topViewController()->view()->findChildren<QLineEdit*>()) {
            if (field->echoMode() != QLineEdit::Password) continue;
            ++secure;
            QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(field);
            EXPECT_EQ(iface->role(), QAccessible::EditableText);
            EXPECT_TRUE(iface->state().passwordEdit) << "read as a plain field";
        }
        EXPECT_EQ(secure, s.fields);
    }
}

}  // namespace
