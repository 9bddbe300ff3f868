// The application's error alert: one cancel button, no empty message, server text as plain text.
#include <gtest/gtest.h>

#include "core/ui/ZTAlertController.h"
#include "platform/ui/screens/AlertController.h"
#include "platform/ui/screens/ViewController.h"
#include "tests/support/Driver.h"

using platform::AlertAction;
using platform::AlertController;

namespace {

struct Fixture {
    zt::test::Driver d;
    platform::ViewController* screen = new platform::ViewController();
    Fixture() { d.show(screen); }
    void present(AlertController* a) {
        // settle lets the presentation finish, so the driver's lookups see the alert fully laid
        // out.
        screen->presentViewController(a, true);
        d.settle();
    }
};

TEST(ZTAlertController, ErrorMessageHasOneCancelButtonAndHidesAnEmptyMessage) {
    Fixture f;
    // An empty message still builds the alert; the checks below show it keeps its title and single
    // cancel action.
    ZTAlertController* a = ZTAlertController::errorMessage("");
    ASSERT_EQ(a->actions().size(), 1);
    EXPECT_EQ(a->actions()[0].title, QStringLiteral("确定"));
    EXPECT_EQ(a->actions()[0].style, AlertAction::Style::Cancel);
    EXPECT_FALSE(a->actions()[0].handler);
    EXPECT_EQ(a->title(), QStringLiteral("提示"));
    f.present(a);
    // The message widget is absent, not just blank, when the text is empty, while the title widget
    // stays.
    EXPECT_EQ(f.d.findByName("alertMessage"), nullptr);
    EXPECT_NE(f.d.findByName("alertTitle"), nullptr);
    f.d.tapAlertAction("确定");
    EXPECT_EQ(f.d.alert(), nullptr);
}

TEST(ZTAlertController, ServerTextIsShownAsPlainText) {
    Fixture f;
    f.present(ZTAlertController::errorMessage("<b>密码</b>错误"));
    // The markup is found as literal text, so the tags were not rendered as rich text.
    EXPECT_NE(f.d.find("<b>密码</b>错误"), nullptr);
}

}  // namespace
