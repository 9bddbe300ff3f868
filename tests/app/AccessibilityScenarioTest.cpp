// The application driven as a screen reader or an automation tool drives it over the desktop's
// accessibility bus: only accessible interfaces, their names and their actions (no mouse, no
// coordinates, no widget touched directly). Each tab, the school WiFi page from Life, a Home
// link, a topic from the Square, the profile from Me with a new nickname, and back each time;
// the album's photos, the compose preview's deletes, the gender sheet's choice and the record
// form's keyboard control.
#include <QDir>
#include <QImage>
#include <QRegularExpression>

#include "app/ZTRootViewController.h"
#include "home/ZTHomeController.h"
#include "home/ZTWebViewController.h"
#include "life/ZTLifeController.h"
#include "me/ZTMyController.h"
#include "me/ZTUserInfoAcademicController.h"
#include "me/ZTUserInfoAcademicFormController.h"
#include "me/ZTUserInfoController.h"
#include "me/ZTUserInfoNicknameController.h"
#include "platform/foundation/Paths.h"
#include "platform/ui/controls/TextField.h"
#include "platform/ui/pickers/AssetPickerController.h"
#include "square/ZTSqaureController.h"
#include "square/ZTSquareDetailController.h"
#include "square/ZTSquareSendTopicController.h"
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
    // The names of the list items in sight that match, in the tree's order.
    QStringList itemNames(const QRegularExpression& name,
                          QAccessible::Role role = QAccessible::ListItem) {
        QStringList names;
        walkAccessible(window(), [&](QAccessibleInterface* node) {
            const QString n = node->text(QAccessible::Name);
            if (node->role() == role && name.match(n).hasMatch()) names << n;
        });
        names.sort();
        return names;
    }
    // n photos in the Pictures folder, which the album reads when it opens.
    static void putPictures(int n) {
        const QString dir = platform::paths::picturesDir();
        QDir().mkpath(dir);
        for (int i = 0; i < n; ++i) {
            QImage photo(300, 200, QImage::Format_RGB32);
            photo.fill(QColor(40 * i, 120, 200));
            ASSERT_TRUE(photo.save(QStringLiteral("%1/p%2.png").arg(dir).arg(i)));
        }
    }
    // The Square's "发布", its sheet's album, and the album in sight.
    void openAlbum() {
        selectTab<ZTSqaureController>("广场");
        ASSERT_TRUE(activate("发布"));
        ASSERT_TRUE(driver->waitFor([this] { return driver->alert() != nullptr; }));
        ASSERT_TRUE(activate("从手机相册选择"));
        ASSERT_TRUE(waitForTop<platform::AssetPickerController>());
        auto* album = qobject_cast<platform::AssetPickerController*>(driver->topViewController());
        ASSERT_TRUE(driver->waitFor([album] { return album->isListed(); }));
        ASSERT_TRUE(waitForIdle());
    }
    // The profile from the Me tab's header.
    void openProfile() {
        selectTab<ZTMyController>("我的");
        QAccessibleInterface* header =
            findMatching(QRegularExpression("^小明"), QAccessible::Button);
        ASSERT_TRUE(header) << "no header named by the nickname";
        ASSERT_TRUE(zt::test::activate(header));
        ASSERT_TRUE(waitForTop<ZTUserInfoController>());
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
    ASSERT_NO_FATAL_FAILURE(openProfile());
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

// The album's photos are named by their place in it and read as check boxes (a picked one
// checked), and a press picks one as a tap does.
TEST_F(ScreenReaderScenario, AlbumPhotosReadTheirPlaceAndAPressSelectsOne) {
    ASSERT_NO_FATAL_FAILURE(putPictures(3));
    ASSERT_NO_FATAL_FAILURE(openAlbum());
    EXPECT_EQ(itemNames(QRegularExpression("^照片"), QAccessible::CheckBox),
              QStringList({"照片 1，共 3 张", "照片 2，共 3 张", "照片 3，共 3 张"}));
    QAccessibleInterface* photo =
        findActionable(window(), "照片 2，共 3 张", QAccessible::CheckBox);
    ASSERT_TRUE(photo);
    EXPECT_FALSE(photo->state().checked);
    ASSERT_TRUE(zt::test::activate(photo));
    auto* album = qobject_cast<platform::AssetPickerController*>(driver->topViewController());
    ASSERT_TRUE(driver->waitFor([album] { return album->selectedCount() == 1; }))
        << "selected once read";
    EXPECT_TRUE(photo->state().checked);
    EXPECT_TRUE(findActionable(window(), "完成(1)"));
}

// A photo deleted in the compose preview: the dots read the pages left, and the grid's photos
// read their new places.
TEST_F(ScreenReaderScenario, AfterADeleteThePreviewAndTheGridReadWhatTheyShow) {
    ASSERT_NO_FATAL_FAILURE(putPictures(3));
    ASSERT_NO_FATAL_FAILURE(openAlbum());
    for (const char* name : {"照片 1，共 3 张", "照片 2，共 3 张", "照片 3，共 3 张"})
        ASSERT_TRUE(activate(QString::fromUtf8(name), QAccessible::CheckBox));
    auto* album = qobject_cast<platform::AssetPickerController*>(driver->topViewController());
    ASSERT_TRUE(driver->waitFor([album] { return album->selectedCount() == 3; }));
    ASSERT_TRUE(activate("完成(3)"));
    ASSERT_TRUE(waitForTop<ZTSquareSendTopicController>());
    ASSERT_TRUE(waitForIdle());
    EXPECT_EQ(itemNames(QRegularExpression("^图片")), QStringList({"图片1", "图片2", "图片3"}));

    ASSERT_TRUE(activate("图片2", QAccessible::ListItem));
    driver->settle();
    const auto dots = [this] {
        QStringList names;
        walkAccessible(window(), [&](QAccessibleInterface* node) {
            if (node->object() && node->object()->objectName() == "squarePageDots")
                names << node->text(QAccessible::Name);
        });
        return names;
    };
    EXPECT_EQ(dots(), QStringList({"2/3"}));
    ASSERT_TRUE(activate("删除"));
    driver->settle();
    EXPECT_EQ(dots(), QStringList({"2/2"}));
    ASSERT_TRUE(activate("关闭预览"));
    driver->settle();
    EXPECT_EQ(itemNames(QRegularExpression("^图片")), QStringList({"图片1", "图片2"}));
}

// The gender sheet says which of its three is chosen (radio buttons, the chosen one checked), and
// follows a new choice.
TEST_F(ScreenReaderScenario, TheGenderSheetReadsItsChoiceAsSelected) {
    ASSERT_NO_FATAL_FAILURE(openProfile());
    ASSERT_TRUE(activate("性别 男"));
    ASSERT_TRUE(driver->waitFor([this] { return findActionable(window(), "保密") != nullptr; }));
    const auto selected = [this] {
        QStringList names;
        for (const char* name : {"男", "女", "保密"}) {
            QAccessibleInterface* node = findActionable(window(), QString::fromUtf8(name));
            EXPECT_TRUE(node) << name;
            if (node && node->role() == QAccessible::RadioButton && node->state().checked)
                names << node->text(QAccessible::Name);
        }
        return names;
    };
    EXPECT_EQ(selected(), QStringList({"男"}));
    ASSERT_TRUE(activate("女"));
    EXPECT_EQ(selected(), QStringList({"女"}));
}

// The record form's "收起键盘" covers the whole screen: a control only while the keyboard is up.
TEST_F(ScreenReaderScenario, TheRecordFormOffersItsKeyboardControlOnlyWhileTheKeyboardIsUp) {
    ASSERT_NO_FATAL_FAILURE(openProfile());
    ASSERT_TRUE(activate("添加学习经历"));
    ASSERT_TRUE(waitForTop<ZTUserInfoAcademicController>());
    ASSERT_TRUE(activate("高中"));
    ASSERT_TRUE(waitForTop<ZTUserInfoAcademicFormController>());
    const auto dismissControl = [this] {
        int found = 0;
        walkAccessible(window(), [&](QAccessibleInterface* node) {
            if (node->text(QAccessible::Name) == "收起键盘") ++found;
        });
        return found;
    };
    EXPECT_EQ(dismissControl(), 0) << "in front of the rows with no keyboard to put away";
    EXPECT_TRUE(findActionable(window(), "在校时间")) << "the rows read as theirs";

    auto* field = driver->find<platform::TextField>();
    ASSERT_TRUE(field);
    field->setFocus();
    driver->showKeyboard();
    ASSERT_TRUE(activate("收起键盘", QAccessible::Button));
    EXPECT_FALSE(field->hasFocus());
    driver->hideKeyboard();
    EXPECT_EQ(dismissControl(), 0);
}

}  // namespace
