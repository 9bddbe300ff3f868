// Every screen of the application as a screen reader walks it: each control that does something
// when tapped has a name and an action, no name is a reuse identifier or a class name, and every
// tab of the tab bar is reached by its action.
#include <QRegularExpression>
#include <QSet>

#include "account/ZTForgetFinishController.h"
#include "account/ZTForgetNewPasswordController.h"
#include "account/ZTForgetPhoneController.h"
#include "account/ZTLoginStudentNumberController.h"
#include "account/ZTSetUpPasswordController.h"
#include "account/ZTSignupFinishController.h"
#include "account/ZTSureModifyPhouneNumController.h"
#include "account/ZTVerificationCodeController.h"
#include "account/ZTVerificationStudentController.h"
#include "app/ZTRootViewController.h"
#include "core/ui/ZTErrorViewController.h"
#include "home/ZTWebViewController.h"
#include "me/ZTAboutOursController.h"
#include "me/ZTFeedbackController.h"
#include "me/ZTSetUpController.h"
#include "me/ZTUserInfoAcademicController.h"
#include "me/ZTUserInfoAcademicFormController.h"
#include "me/ZTUserInfoBirthdayController.h"
#include "me/ZTUserInfoController.h"
#include "me/ZTUserInfoLabelController.h"
#include "me/ZTUserInfoNicknameController.h"
#include "me/ZTUserInfoQRCodeController.h"
#include "me/ZTUserInfoSignController.h"
#include "pay/ZTForidenWebViewController.h"
#include "pay/ZTPayController.h"
#include "pay/ZTPaySuccessController.h"
#include "platform/ui/lists/CollectionViewCell.h"
#include "platform/ui/lists/TableViewCell.h"
#include "platform/ui/screens/ScreenFactory.h"
#include "square/ZTImageBrower.h"
#include "square/ZTSquareDetailController.h"
#include "square/ZTSquareNewInfosController.h"
#include "square/ZTSquareSendTopicController.h"
#include "tests/app/AppFixture.h"

using namespace zt::test;
using platform::ScreenFactory;
using platform::ViewController;

namespace {

struct Screen {
    QString name;  // the screen's class name, or "Main/<scene>" for a scene of the storyboard
    std::function<ViewController*(const StandIn&)> make;
    bool root = false;  // shown as the window's root (else as the root of a navigation stack)
};

template <class T>
std::function<ViewController*(const StandIn&)> plain() {
    return [](const StandIn&) { return new T(); };
}

std::function<ViewController*(const StandIn&)> registered(const QString& className) {
    return [className](const StandIn&) { return ScreenFactory::create(className); };
}

std::function<ViewController*(const StandIn&)> scene(const QString& identifier) {
    return [identifier](const StandIn&) {
        return ScreenFactory::instantiateScene(QStringLiteral("Main"), identifier);
    };
}

QString photo(const StandIn& standin, int id) {
    return QStringLiteral("%1/files/image?id=%2").arg(standin.baseUrl()).arg(id);
}

// Every screen of the application; the screens the screen factory makes by name come from it.
// The tab bar's row walks each of its four tabs, reached by the tab item's action.
const QList<Screen>& screens() {
    static const QList<Screen> all = {
        {"Main/", scene(QString()), true},
        {"Main/index", scene(QStringLiteral("index")), true},
        {"ZTRootViewController", plain<ZTRootViewController>(), true},
        {"Main/segument_phonenumber", scene(QStringLiteral("segument_phonenumber"))},
        {"Main/segument_forgetpassword", scene(QStringLiteral("segument_forgetpassword"))},
        {"ZTLoginStudentNumberController", plain<ZTLoginStudentNumberController>()},
        {"ZTForgetPhoneController", plain<ZTForgetPhoneController>()},
        {"ZTForgetNewPasswordController", plain<ZTForgetNewPasswordController>()},
        {"ZTForgetFinishController", plain<ZTForgetFinishController>()},
        {"ZTVerificationPhoneNumController", registered("ZTVerificationPhoneNumController")},
        {"ZTVerificationCodeController", plain<ZTVerificationCodeController>()},
        {"ZTVerificationStudentController", plain<ZTVerificationStudentController>()},
        {"ZTSetUpPasswordController", plain<ZTSetUpPasswordController>()},
        {"ZTSignupFinishController", plain<ZTSignupFinishController>()},
        {"ZTModifyPasswordController", registered("ZTModifyPasswordController")},
        {"ZTModifyPhoneNumController", registered("ZTModifyPhoneNumController")},
        {"ZTSureModifyPhouneNumController", plain<ZTSureModifyPhouneNumController>()},
        {"ZTHomeSchoolWifiController", registered("ZTHomeSchoolWifiController")},
        {"ZTHomeUnicomWifiController", registered("ZTHomeUnicomWifiController")},
        {"ZTWebViewController",
         [](const StandIn& s) { return new ZTWebViewController(s.baseUrl() + "/web/about", 0); }},
        {"ZTUserInfoController", plain<ZTUserInfoController>()},
        {"ZTUserInfoNicknameController", plain<ZTUserInfoNicknameController>()},
        {"ZTUserInfoSignController",
         [](const StandIn&) { return new ZTUserInfoSignController(QStringLiteral("好好学习")); }},
        {"ZTUserInfoLabelController",
         [](const StandIn&) { return new ZTUserInfoLabelController({}); }},
        {"ZTUserInfoBirthdayController", plain<ZTUserInfoBirthdayController>()},
        {"ZTUserInfoAcademicController", plain<ZTUserInfoAcademicController>()},
        {"ZTUserInfoAcademicFormController", plain<ZTUserInfoAcademicFormController>()},
        {"ZTUserInfoQRCodeController", plain<ZTUserInfoQRCodeController>()},
        {"ZTSetUpController", plain<ZTSetUpController>()},
        {"ZTFeedbackController", plain<ZTFeedbackController>()},
        {"ZTAboutOursController", plain<ZTAboutOursController>()},
        {"ZTSquareDetailController",
         [](const StandIn&) { return new ZTSquareDetailController(QStringLiteral("25")); }},
        {"ZTSquareSendTopicController",
         [](const StandIn&) { return new ZTSquareSendTopicController(0); }},
        {"ZTSquareNewInfosController", plain<ZTSquareNewInfosController>()},
        {"ZTImageBrower",
         [](const StandIn& s) {
             return new ZTImageBrower({photo(s, 1), photo(s, 2)}, platform::IndexPath{0, 0});
         }},
        {"ZTForidenWebViewController", plain<ZTForidenWebViewController>()},
        {"ZTPayController", plain<ZTPayController>()},
        {"ZTPaySuccessController", plain<ZTPaySuccessController>()},
        {"ZTErrorViewController", plain<ZTErrorViewController>()},
    };
    return all;
}

const QRegularExpression kIdentifier(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));

// What a failure names: the control's role, class, object name and where it sits.
std::string describe(QAccessibleInterface* node) {
    QStringList path;
    for (QObject* o = node->object(); o; o = o->parent())
        path.prepend(QString::fromLatin1(o->metaObject()->className()) +
                     (o->objectName().isEmpty() ? QString() : "#" + o->objectName()));
    return QStringLiteral("role 0x%1 name \"%2\" at %3")
        .arg(int(node->role()), 0, 16)
        .arg(node->text(QAccessible::Name), path.join(" > "))
        .toStdString();
}

// Whether the name is one of the control's own identifiers: a class name of its class chain
// (with or without its namespace) or its object name.
bool isIdentifierOf(QAccessibleInterface* node, const QString& name) {
    QObject* o = node->object();
    if (!o || name.isEmpty()) return false;
    if (name.compare(o->objectName(), Qt::CaseInsensitive) == 0) return true;
    for (const QMetaObject* m = o->metaObject(); m; m = m->superClass()) {
        const QString cls = QString::fromLatin1(m->className());
        if (name.compare(cls, Qt::CaseInsensitive) == 0 ||
            name.compare(cls.section("::", -1), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

class AccessibilityWalk : public ScreenReaderRun {
protected:
    // Walks what the window shows now.
    void checkWindow(const QString& where) {
        SCOPED_TRACE(where.toStdString());
        QSet<QString> reuseIdentifiers;
        walkAccessible(window(), [&](QAccessibleInterface* node) {
            if (auto* cell = qobject_cast<platform::TableViewCell*>(node->object()))
                reuseIdentifiers.insert(cell->reuseIdentifier());
            if (auto* cell = qobject_cast<platform::CollectionViewCell*>(node->object()))
                reuseIdentifiers.insert(cell->reuseIdentifier());
        });
        reuseIdentifiers.remove(QString());
        walkAccessible(window(), [&](QAccessibleInterface* node) {
            const QString name = node->text(QAccessible::Name);
            if (!actionsOf(node).isEmpty()) {
                EXPECT_FALSE(name.trimmed().isEmpty()) << "an unnamed control: " << describe(node);
                // The interface is Chinese: a control read as one Latin word is read by an
                // identifier (a picture's file name, a reuse identifier, an object's name).
                EXPECT_FALSE(kIdentifier.match(name).hasMatch())
                    << "named by an identifier: " << describe(node);
            }
            EXPECT_FALSE(reuseIdentifiers.contains(name))
                << "named by a reuse identifier: " << describe(node);
            EXPECT_FALSE(isIdentifierOf(node, name))
                << "named by its own identifier: " << describe(node);
        });
    }

    // Each tab by its item's action, then the screen it shows.
    void checkTabs() {
        auto* tabs = rootAs<ZTRootViewController>();
        ASSERT_TRUE(tabs);
        const QStringList titles = {"首页", "广场", "生活", "我的"};
        for (int i = titles.size() - 1; i >= 0; --i) {
            QAccessibleInterface* item = findActionable(window(), titles[i], QAccessible::PageTab);
            ASSERT_TRUE(item) << "no tab item " << titles[i].toStdString();
            ASSERT_TRUE(activate(item));
            ASSERT_TRUE(driver->waitFor([&] { return tabs->selectedIndex() == i; }))
                << "the action did not switch to " << titles[i].toStdString();
            EXPECT_TRUE(item->state().selected);
            ASSERT_TRUE(waitForIdle());
            driver->advance(1000);
            checkWindow("tab " + titles[i]);
        }
    }
};

TEST_F(AccessibilityWalk, EveryScreenNamesWhatItsControlsDoAndReachesEveryTab) {
    // The table holds every screen the factory makes by name.
    QStringList names;
    for (const Screen& s : screens()) names << s.name;
    for (const auto& [storyboard, identifier] : ScreenFactory::scenes())
        EXPECT_TRUE(names.contains(storyboard + "/" + identifier)) << identifier.toStdString();
    for (const QString& className : ScreenFactory::classNames())
        EXPECT_TRUE(names.contains(className)) << className.toStdString();

    for (const Screen& s : screens()) {
        SCOPED_TRACE(s.name.toStdString());
        ViewController* vc = s.make(standin);
        ASSERT_TRUE(vc);
        if (s.root)
            driver->show(vc);
        else
            driver->showInNavigation(vc);
        ASSERT_TRUE(waitForIdle());
        driver->advance(1000);
        if (rootAs<ZTRootViewController>())
            checkTabs();
        else
            checkWindow(s.name);
    }
}

}  // namespace
