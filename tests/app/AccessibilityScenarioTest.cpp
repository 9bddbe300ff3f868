// The application driven as a screen reader or an automation tool drives it over the desktop's
// accessibility bus: only accessible interfaces, their names and their actions (no mouse, no
// coordinates, no widget touched directly). Each tab, the school WiFi page from Life, a Home
// link, a topic from the Square, the profile from Me with a new nickname, and back each time.
#include <QRegularExpression>

#include "app/ZTRootViewController.h"
#include "home/ZTHomeController.h"
#include "home/ZTWebViewController.h"
#include "life/ZTLifeController.h"
#include "me/ZTMyController.h"
#include "me/ZTUserInfoController.h"
#include "me/ZTUserInfoNicknameController.h"
#include "square/ZTSqaureController.h"
#include "square/ZTSquareDetailController.h"
#include "tests/app/AppFixture.h"
#include "wifi/ZTHomeSchoolWifiController.h"

using namespace zt::test;

namespace {

class ScreenReaderScenario : public ScreenReaderRun {
protected:
    // Runs the default action of the first control in sight so named (and of that role); false
    // when there is none.
    bool activate(const QString& name, QAccessible::Role role = QAccessible::NoRole) {
        QAccessibleInterface* node = findActionable(window(), name, role);
        EXPECT_TRUE(node) << "nothing in sight offers an action named " << name.toStdString();
        return node && zt::test::activate(node);
    }
    // The first control in sight whose name matches, with an action.
    QAccessibleInterface* findMatching(const QRegularExpression& name, QAccessible::Role role) {
        QAccessibleInterface* found = nullptr;
        walkAccessible(window(), [&](QAccessibleInterface* node) {
            if (!found && node->role() == role &&
                name.match(node->text(QAccessible::Name)).hasMatch() && !actionsOf(node).isEmpty())
                found = node;
        });
        return found;
    }

    // Waits until the screen in sight at the top is a T, moving virtual time on for the pushes'
    // and pops' animations while replies come in real time.
    template <class T>
    bool waitForTop() {
        return driver->waitFor([this] {
            driver->advance(50);
            return qobject_cast<T*>(driver->topViewController()) != nullptr;
        });
    }

    // The tab by its item, and its screen in sight.
    template <class T>
    void selectTab(const QString& title) {
        ASSERT_TRUE(activate(title, QAccessible::PageTab));
        ASSERT_TRUE(waitForTop<T>()) << title.toStdString();
        ASSERT_TRUE(waitForIdle());
    }
    // The back button (the navigation bar's, unless the page has its own way out), until the
    // screen below is back in sight.
    template <class Below>
    void goBack(const QString& button = QStringLiteral("返回")) {
        ASSERT_TRUE(activate(button));
        ASSERT_TRUE(waitForTop<Below>());
    }
};

TEST_F(ScreenReaderScenario, ReachesEveryTabAndItsPagesAndChangesTheNickname) {
    auto* tabs = rootAs<ZTRootViewController>();
    selectTab<ZTSqaureController>("广场");
    EXPECT_EQ(tabs->selectedIndex(), 1);
    selectTab<ZTLifeController>("生活");
    EXPECT_EQ(tabs->selectedIndex(), 2);
    analytics.calls.clear();
    selectTab<ZTMyController>("我的");
    EXPECT_EQ(tabs->selectedIndex(), 3);
    selectTab<ZTHomeController>("首页");
    EXPECT_EQ(tabs->selectedIndex(), 0);
    // The Me screen's page view begins and ends as it does for taps on the bar.
    EXPECT_TRUE(analytics.calls.contains("begin:我的页面"));
    EXPECT_TRUE(analytics.calls.contains("end:我的页面"));

    // Life: the school WiFi entry opens its page.
    selectTab<ZTLifeController>("生活");
    ASSERT_TRUE(activate("校园WIFI", QAccessible::ListItem));
    ASSERT_TRUE(waitForTop<ZTHomeSchoolWifiController>());
    EXPECT_TRUE(analytics.calls.contains("event:School_wifi_ID"));
    goBack<ZTLifeController>();

    // Home: a link of the grid opens its web page, whose own bar leaves it by 关闭 (its 返回
    // goes back in the page's history).
    selectTab<ZTHomeController>("首页");
    ASSERT_TRUE(activate("图书馆", QAccessible::ListItem));
    ASSERT_TRUE(waitForTop<ZTWebViewController>());
    goBack<ZTHomeController>(QStringLiteral("关闭"));

    // Square: the newest topic's row opens its detail.
    selectTab<ZTSqaureController>("广场");
    QAccessibleInterface* topic =
        findMatching(QRegularExpression("第一次发帖，大家好！"), QAccessible::ListItem);
    ASSERT_TRUE(topic) << "no row of the newest topic";
    ASSERT_TRUE(zt::test::activate(topic));
    ASSERT_TRUE(waitForTop<ZTSquareDetailController>());
    ASSERT_TRUE(waitForIdle());
    goBack<ZTSqaureController>();

    // Me: the header opens the profile; its nickname row opens the editor, whose field takes the
    // new name through the editable-text interface and whose 提交 sends it.
    selectTab<ZTMyController>("我的");
    QAccessibleInterface* header = findMatching(QRegularExpression("^小明"), QAccessible::Button);
    ASSERT_TRUE(header) << "no header named by the nickname";
    ASSERT_TRUE(zt::test::activate(header));
    ASSERT_TRUE(waitForTop<ZTUserInfoController>());
    ASSERT_TRUE(waitForIdle());
    ASSERT_TRUE(activate("昵称 小明"));
    ASSERT_TRUE(waitForTop<ZTUserInfoNicknameController>());

    QAccessibleInterface* field = nullptr;
    walkAccessible(window(), [&](QAccessibleInterface* node) {
        if (!field && node->role() == QAccessible::EditableText && node->editableTextInterface())
            field = node;
    });
    ASSERT_TRUE(field) << "no editable field";
    ASSERT_EQ(field->textInterface()->text(0, field->textInterface()->characterCount()), "小明");
    field->editableTextInterface()->replaceText(0, field->textInterface()->characterCount(),
                                                QStringLiteral("小红"));
    ASSERT_TRUE(activate("提交"));
    ASSERT_TRUE(waitForTop<ZTUserInfoController>());
    ASSERT_TRUE(waitForIdle());
    const QJsonArray sent = standin.requests("UpdateNickname");
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent.first().toObject().value("form").toObject().value("Nickname").toString(),
              "小红");
    EXPECT_TRUE(findActionable(window(), "昵称 小红")) << "the row does not read the new name";

    goBack<ZTMyController>();
    EXPECT_TRUE(findMatching(QRegularExpression("^小红"), QAccessible::Button))
        << "the header does not read the new name";
}

}  // namespace
