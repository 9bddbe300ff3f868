// The screens driven from a desktop keyboard with a screen reader listening: what a secure field
// sends over the accessibility bus, the focus chain in reading order and the keys that act on it,
// alerts and sheets that take the focus and give it back, screens that take the focus as they
// come, and the window's tree without noise.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <functional>

#include "platform/ui/controls/Accessible.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/PageControl.h"
#include "platform/ui/controls/TextField.h"
#include "platform/ui/controls/TextView.h"
#include "platform/ui/lists/CarouselView.h"
#include "platform/ui/lists/TableView.h"
#include "platform/ui/lists/TableViewCell.h"
#include "platform/ui/screens/AlertController.h"
#include "platform/ui/screens/NavigationController.h"
#include "platform/ui/screens/Overlay.h"
#include "platform/ui/screens/ProgressHUD.h"
#include "platform/ui/screens/TabBarController.h"
#include "platform/ui/screens/ViewController.h"
#include "tests/support/Accessibility.h"
#include "tests/support/Driver.h"

using platform::AlertAction;
using platform::AlertController;
using platform::Button;
using platform::ViewController;

namespace {

// What reached the end of the accessibility update chain, where the desktop's bridge sits.
struct Heard {
    QAccessible::Event type;
    QObject* object;
    QString text;  // inserted, removed (or removed then inserted) text; a new value
};
QList<Heard>& heard() {
    static QList<Heard> all;
    return all;
}
void record(QAccessibleEvent* event) {
    QString text;
    switch (event->type()) {
        case QAccessible::TextInserted:
            text = static_cast<QAccessibleTextInsertEvent*>(event)->textInserted();
            break;
        case QAccessible::TextRemoved:
            text = static_cast<QAccessibleTextRemoveEvent*>(event)->textRemoved();
            break;
        case QAccessible::TextUpdated: {
            auto* e = static_cast<QAccessibleTextUpdateEvent*>(event);
            text = e->textRemoved() + e->textInserted();
            break;
        }
        case QAccessible::ValueChanged:
            text = static_cast<QAccessibleValueChangeEvent*>(event)->value().toString();
            break;
        default:
            break;
    }
    heard().append({event->type(), event->object(), text});
}

// Accessibility on, as under a screen reader, and every update recorded where the bridge would
// get it: behind the platform's own handler.
class Listening {
public:
    Listening() {
        zt::test::activateAccessibility();
        heard().clear();
        QAccessible::installUpdateHandler(&record);
        platform::installAccessibleUpdateFilter();
    }
    ~Listening() {
        QAccessible::installUpdateHandler(nullptr);
        platform::installAccessibleUpdateFilter();
        heard().clear();
    }
};

// A screen of free-placed controls, made in another order than they stand.
class Form : public ViewController {
public:
    platform::TextField* phone = nullptr;
    platform::TextField* password = nullptr;
    Button* login = nullptr;
    Button* student = nullptr;
    int logins = 0, students = 0;

protected:
    void viewDidLoad() override {
        setTitle(QStringLiteral("登录表单"));
        QWidget* v = view();
        login = button(QStringLiteral("登录"), {20, 200, 150, 44});
        login->setDefault(true);
        password = field(QStringLiteral("密码"), {20, 100, 335, 44});
        password->setEchoMode(QLineEdit::Password);
        student = button(QStringLiteral("学号登录"), {200, 200, 150, 44});
        phone = field(QStringLiteral("手机号"), {20, 40, 335, 44});
        // Neither a disabled nor a hidden button is reached.
        button(QStringLiteral("停用"), {20, 300, 100, 44})->setEnabled(false);
        button(QStringLiteral("隐藏"), {20, 360, 100, 44})->hide();
        connect(login, &Button::clicked, v, [this] { ++logins; });
        connect(student, &Button::clicked, v, [this] { ++students; });
    }

private:
    Button* button(const QString& title, QRect at) {
        auto* b = new Button(view());
        b->setTitle(title);
        b->setGeometry(at);
        return b;
    }
    platform::TextField* field(const QString& placeholder, QRect at) {
        auto* f = new platform::TextField(view());
        f->setPlaceholderText(placeholder);
        f->setGeometry(at);
        return f;
    }
};

QString nameOf(QWidget* w) {
    QAccessibleInterface* iface = w ? QAccessible::queryAccessibleInterface(w) : nullptr;
    return iface ? iface->text(QAccessible::Name) : QStringLiteral("(nothing)");
}

// The names Tab (or Shift+Tab) reaches from where the focus is, `count` times.
QStringList tabThrough(zt::test::Driver& d, int count, bool forward = true) {
    QStringList names;
    for (int i = 0; i < count; ++i) {
        d.press(Qt::Key_Tab, forward ? Qt::NoModifier : Qt::ShiftModifier);
        QWidget* f = d.focused();
        names << (qobject_cast<QLineEdit*>(f) ? qobject_cast<QLineEdit*>(f)->placeholderText()
                                              : nameOf(f));
    }
    return names;
}

TEST(Keyboard, ASecureFieldSendsOnlyItsMaskOverTheBus) {
    Listening bus;
    zt::test::Driver d;
    auto* form = new Form();
    d.show(form);
    d.type(form->password, "123456");
    form->password->selectAll();
    d.press(Qt::Key_Backspace);
    form->password->setText(QStringLiteral("654321"));
    form->password->backspace();
    d.type(form->phone, "13800000001");

    QString secure, plain;
    int secureEvents = 0;
    for (const Heard& h : heard()) {
        if (h.object == form->password && !h.text.isEmpty()) {
            secure += h.text;
            ++secureEvents;
        }
        if (h.object == form->phone && h.type == QAccessible::TextInserted) plain += h.text;
    }
    // Typed, removed at once, set and one character cut: each reached the bus, at least one mask
    // character a character, each the one the field shows, and never a character typed.
    EXPECT_GE(secureEvents, 6 + 1 + 1 + 1);
    const QChar mask = form->password->displayText().at(0);
    EXPECT_NE(mask, QLatin1Char('6'));
    EXPECT_GE(secure.size(), 6 + 6 + 6 + 1);
    EXPECT_EQ(secure, QString(secure.size(), mask));
    // A plain field is read as it is typed.
    EXPECT_EQ(plain, QStringLiteral("13800000001"));
}

// A field moves its caret (or selects what it holds) as it takes the focus, before Qt reports the
// focus; a screen reader told of the caret first says nothing of the field. Each visit, the first
// and the later ones, a plain field and a secure one, reaches the bus focus first, told once.
TEST(Keyboard, AFieldIsToldFocusedBeforeItsCaretOnEveryVisit) {
    Listening bus;
    zt::test::Driver d;
    auto* form = new Form();
    d.show(form);
    // The focus and caret events of one field from `from` on, in order.
    const auto visit = [](QObject* field, qsizetype from) {
        QList<QAccessible::Event> types;
        for (qsizetype i = from; i < heard().size(); ++i) {
            const auto t = heard()[i].type;
            if (heard()[i].object == field &&
                (t == QAccessible::Focus || t == QAccessible::TextCaretMoved ||
                 t == QAccessible::TextSelectionChanged))
                types << t;
        }
        return types;
    };
    const auto expectFocusFirst = [&](QLineEdit* field, qsizetype from) {
        const QList<QAccessible::Event> types = visit(field, from);
        ASSERT_FALSE(types.isEmpty()) << field->placeholderText().toStdString();
        EXPECT_EQ(types.first(), QAccessible::Focus) << field->placeholderText().toStdString();
        EXPECT_EQ(types.count(QAccessible::Focus), 1) << field->placeholderText().toStdString();
    };
    struct Step {
        const char* name;
        std::function<void()> before;  // not heard as the visit
        std::function<void()> go;
        QLineEdit* field;
    };
    const auto nothing = [] {};
    const QList<Step> steps = {
        {"first visit, Tab", nothing, [&] { d.press(Qt::Key_Tab); }, form->phone},
        {"secure field, first visit", nothing, [&] { d.press(Qt::Key_Tab); }, form->password},
        {"back with text, its caret at the start",
         [&] {
             form->phone->setText(QStringLiteral("138"));
             form->phone->setCursorPosition(0);
         },
         [&] { d.press(Qt::Key_Tab, Qt::ShiftModifier); }, form->phone},
        {"secure field with text, Return",
         [&] {
             form->password->setText(QStringLiteral("123456"));
             form->password->setCursorPosition(0);
         },
         [&] { d.press(Qt::Key_Return); }, form->password},
        {"focused by its screen", nothing, [&] { form->phone->setFocus(); }, form->phone},
        {"filled by its screen, then focused", [&] { form->password->setFocus(); },
         [&] {
             form->phone->setText(QStringLiteral("13900000000"));
             form->phone->setFocus();
         },
         form->phone},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        s.before();
        d.settle();
        const qsizetype from = heard().size();
        s.go();
        d.settle();
        ASSERT_EQ(d.focused(), s.field);
        expectFocusFirst(s.field, from);
    }
}

TEST(Keyboard, TabFollowsReadingOrderWithinTheScreenAndKeysActOnTheFocus) {
    zt::test::Driver d;
    auto* form = new Form();
    d.show(form);
    // The screen takes the focus as it comes, named by its title.
    EXPECT_EQ(d.focused(), form->view());
    EXPECT_EQ(nameOf(d.focused()), QStringLiteral("登录表单"));
    const QStringList order = {"手机号", "密码", "登录", "学号登录", "登录表单", "手机号"};
    EXPECT_EQ(tabThrough(d, order.size()), order);
    EXPECT_EQ(tabThrough(d, 3, false), QStringList({"登录表单", "学号登录", "登录"}));

    // Return and Space on a button tap it; on the screen itself they do nothing.
    d.press(Qt::Key_Return);
    d.press(Qt::Key_Tab);
    d.press(Qt::Key_Space);
    EXPECT_EQ(form->logins, 1);
    EXPECT_EQ(form->students, 1);

    // Return in a field goes on to the next field; in the last it presses the main button.
    d.tap(form->phone);
    d.press(Qt::Key_Return);
    EXPECT_EQ(d.focused(), form->password);
    d.press(Qt::Key_Space);
    EXPECT_EQ(form->password->text(), QStringLiteral(" "));
    d.press(Qt::Key_Return);
    EXPECT_EQ(form->logins, 2);
}

// The ring shows where the focus is only while the keyboard is in use: a screen reader's press
// ends that as a touch does, and where the focus goes next (the screen behind, after "返回")
// shows none until the next key. It goes round the whole control, also when something lay over
// part of it as it took the focus.
TEST(Keyboard, TheRingShowsOnlyWhileKeysAreUsedAndGoesRoundTheWholeControl) {
    zt::test::Driver d;
    auto* form = new Form();
    d.show(form);
    auto* ring = d.window()->findChild<QWidget*>(QStringLiteral("focusRing"));
    ASSERT_NE(ring, nullptr);
    EXPECT_FALSE(ring->isVisible()) << "no key yet";

    // A sheet sliding away still covers the lower half of "登录" as the focus comes to it.
    auto* cover = new QWidget(form->view());
    cover->setAutoFillBackground(true);
    cover->setGeometry(0, 222, 375, 100);
    cover->show();
    EXPECT_EQ(tabThrough(d, 3), QStringList({"手机号", "密码", "登录"}));
    cover->hide();
    d.settle();
    ASSERT_TRUE(ring->isVisible());
    const QRect login(form->login->mapTo(d.window(), QPoint(0, 0)), form->login->size());
    EXPECT_EQ(ring->geometry(), login);
    const QImage drawn = ring->grab().toImage();
    const auto blue = [&](int x, int y) {
        const QColor c =
            drawn.pixelColor(QPointF(QPointF(x, y) * drawn.devicePixelRatio()).toPoint());
        return c.blue() > 200 && c.red() < 80;
    };
    EXPECT_TRUE(blue(login.width() / 2, 0)) << "the top edge";
    EXPECT_TRUE(blue(login.width() / 2, login.height() - 1)) << "the bottom edge, once uncovered";

    // A screen reader presses "学号登录": no ring, also where the focus goes after it.
    ASSERT_TRUE(zt::test::activate(zt::test::accessibleOf(form->student)));
    d.settle();
    EXPECT_EQ(form->students, 1);
    EXPECT_FALSE(ring->isVisible());
    form->phone->setFocus(Qt::OtherFocusReason);
    d.settle();
    EXPECT_FALSE(ring->isVisible());

    // The next key brings it back.
    d.press(Qt::Key_Tab);
    EXPECT_TRUE(ring->isVisible());
}

// An alert takes the focus to its first button, keeps it while up and gives it back; Escape is
// its cancel.
TEST(Keyboard, AnAlertHoldsTheFocusUntilItClosesAndGivesItBack) {
    zt::test::Driver d;
    auto* form = new Form();
    d.show(form);
    struct Case {
        QString name;
        AlertController::Style style;
        QList<QPair<QString, AlertAction::Style>> actions;
        Qt::Key close;
        QString ran;  // the action the key ran
    };
    const auto D = AlertAction::Style::Default, C = AlertAction::Style::Cancel;
    const QList<Case> cases = {
        {"error alert, Return",
         AlertController::Style::Alert,
         {{"确定", C}},
         Qt::Key_Return,
         "确定"},
        {"two actions, Escape",
         AlertController::Style::Alert,
         {{"确定", D}, {"取消", C}},
         Qt::Key_Escape,
         "取消"},
        {"sheet, Escape",
         AlertController::Style::ActionSheet,
         {{"拍照", D}, {"从手机相册选择", D}, {"取消", C}},
         Qt::Key_Escape,
         "取消"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        d.tap(form->password);
        QString ran;
        auto* alert =
            new AlertController(QStringLiteral("提示"), QStringLiteral("账号或密码错误"), c.style);
        for (const auto& [title, style] : c.actions)
            alert->addAction(title, style, form, [&ran, title = title] { ran = title; });
        form->presentViewController(alert, true);
        d.settle();

        QAccessibleInterface* dialog = QAccessible::queryAccessibleInterface(alert->view());
        EXPECT_EQ(dialog->role(), c.style == AlertController::Style::Alert
                                      ? QAccessible::AlertMessage
                                      : QAccessible::Dialog);
        EXPECT_EQ(dialog->text(QAccessible::Name), QStringLiteral("提示"));
        EXPECT_EQ(dialog->text(QAccessible::Description), QStringLiteral("账号或密码错误"));
        EXPECT_EQ(nameOf(d.focused()), alert->actionTitles().first());
        // Round and round its own buttons, never out to the screen under it.
        const QStringList shown = alert->actionTitles();
        QStringList round;
        for (int i = 1; i <= 2 * shown.size(); ++i) round << shown[i % shown.size()];
        EXPECT_EQ(tabThrough(d, round.size()), round);

        d.press(c.close);
        EXPECT_EQ(d.alert(), nullptr);
        EXPECT_EQ(ran, c.ran);
        EXPECT_EQ(d.focused(), form->password);
    }

    // A sheet without a title is named by the control that brought it.
    form->student->setFocus(Qt::TabFocusReason);
    auto* sheet = new AlertController(QString(), QString(), AlertController::Style::ActionSheet);
    sheet->addAction(QStringLiteral("拍照"), AlertAction::Style::Default);
    sheet->addAction(QStringLiteral("取消"), AlertAction::Style::Cancel);
    form->presentViewController(sheet, true);
    d.settle();
    EXPECT_EQ(QAccessible::queryAccessibleInterface(sheet->view())->text(QAccessible::Name),
              QStringLiteral("学号登录"));
    d.press(Qt::Key_Escape);
    EXPECT_EQ(d.focused(), form->student);

    // An alert's form: its first field takes the focus, Return goes on to the next and, in the
    // last, runs the one action besides the cancel.
    QString ran;
    auto* alert = new AlertController(QString(), QStringLiteral("请输入您的校园网账户"));
    alert->addTextField();
    alert->addTextField([](QLineEdit* f) { f->setEchoMode(QLineEdit::Password); });
    alert->addAction(QStringLiteral("确定"), AlertAction::Style::Default, form,
                     [&ran] { ran = QStringLiteral("确定"); });
    alert->addAction(QStringLiteral("取消"), AlertAction::Style::Cancel);
    form->presentViewController(alert, true);
    d.settle();
    EXPECT_EQ(d.focused(), alert->textFields().at(0));
    d.press(Qt::Key_Return);
    EXPECT_EQ(d.focused(), alert->textFields().at(1));
    d.press(Qt::Key_Return);
    EXPECT_EQ(ran, QStringLiteral("确定"));
    EXPECT_EQ(d.alert(), nullptr);
}

// A sheet laid over a screen (a picker, the gender sheet) is a dialog that holds the focus the same
// way; Escape closes it.
TEST(Keyboard, ASheetOverAScreenHoldsTheFocusUntilEscapeClosesIt) {
    zt::test::Driver d;
    auto* form = new Form();
    d.show(form);
    d.tap(form->phone);
    QPointer<platform::Overlay> sheet = new platform::Overlay(platform::Overlay::Transition::Slide);
    auto* choice = new Button(sheet);
    choice->setTitle(QStringLiteral("男"));
    choice->setGeometry(0, 500, 375, 44);
    sheet->showOver(form->view());
    sheet->pop();
    d.advance(platform::Overlay::kDurationMs + 50);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(sheet)->role(), QAccessible::Dialog);
    EXPECT_EQ(d.focused(), choice);
    EXPECT_EQ(tabThrough(d, 2), QStringList({"男", "男"}));
    d.press(Qt::Key_Escape);
    d.advance(platform::Overlay::kDurationMs + 50);
    d.settle();
    EXPECT_TRUE(sheet.isNull());
    EXPECT_EQ(d.focused(), form->phone);
}

class Titled : public ViewController {
public:
    explicit Titled(const QString& title) { setTitle(title); }
};

// Pushing, going back with Escape, switching tabs and replacing the root each move the focus into
// the screen that comes, which a screen reader then speaks by its title.
TEST(Keyboard, EachScreenThatComesTakesTheFocus) {
    zt::test::Driver d;
    auto* form = new Form();
    platform::NavigationController* nav = d.showInNavigation(form);
    d.type(form->phone, "1");
    nav->pushViewController(new Titled(QStringLiteral("详情")), false);
    d.settle();
    EXPECT_EQ(nameOf(d.focused()), QStringLiteral("详情"));
    d.press(Qt::Key_Escape);  // where "返回" goes
    d.advance(1000);
    ASSERT_EQ(nav->topViewController(), form);
    EXPECT_EQ(d.focused(), form->phone) << "back on what had the focus as the screen went";

    auto* tabs = new platform::TabBarController();
    tabs->setViewControllers({new platform::NavigationController(new Titled("首页")),
                              new platform::NavigationController(new Titled("广场"))});
    QPointer<QWidget> typedIn = form->phone;
    d.show(tabs);
    EXPECT_EQ(nameOf(d.focused()), QStringLiteral("首页"));
    EXPECT_TRUE(typedIn.isNull()) << "the old screens are gone";
    // On to the bar, one stop at its selected item; the arrows go along it and switch, as on a
    // tab list, the focus staying on the bar; the next Tab goes into the screen chosen.
    for (int i = 0; i < 5 && d.focused() != tabs->tabBar()->button(0); ++i) d.press(Qt::Key_Tab);
    ASSERT_EQ(d.focused(), tabs->tabBar()->button(0));
    d.press(Qt::Key_Right);
    EXPECT_EQ(d.focused(), tabs->tabBar()->button(1));
    EXPECT_EQ(tabs->selectedIndex(), 1);
    d.press(Qt::Key_Right);
    EXPECT_EQ(d.focused(), tabs->tabBar()->button(1));
    d.press(Qt::Key_Return);
    EXPECT_EQ(tabs->selectedIndex(), 1);
    d.press(Qt::Key_Tab);
    EXPECT_EQ(nameOf(d.focused()), QStringLiteral("广场"));
    d.press(Qt::Key_Tab);
    EXPECT_EQ(d.focused(), tabs->tabBar()->button(1)) << "the other items are no stops";
}

class Rows : public ViewController,
             public platform::TableViewDataSource,
             public platform::TableViewDelegate {
public:
    platform::TableView* table = nullptr;
    QList<int> chosen;

protected:
    void loadView() override {
        table = new platform::TableView();
        table->setDataSource(this);
        table->setDelegate(this);
        setTitle(QStringLiteral("列表"));
        table->registerCellClass<platform::TableViewCell>(QStringLiteral("row"));
        setView(table);
    }
    void viewDidLoad() override { table->reloadData(); }
    int numberOfRows(platform::TableView*, int) override { return 40; }
    platform::TableViewCell* cellForRow(platform::TableView* t,
                                        const platform::IndexPath& ip) override {
        auto* cell = t->dequeueReusableCell(QStringLiteral("row"), ip);
        cell->setAccessibleName(QStringLiteral("第%1行").arg(ip.row + 1));
        return cell;
    }
    void didSelectRow(platform::TableView* t, const platform::IndexPath& ip) override {
        chosen << ip.row;
        t->deselectRow(ip);
    }
};

// A screen's plain view reads as a panel named by what its bar shows (the navigation item's title
// before the screen's own), or by the name the screen gives it for a screen reader.
TEST(Keyboard, AScreenReadsAsAPanelNamedByItsBarsTitle) {
    zt::test::Driver d;
    auto* screen = new Titled(QStringLiteral("屏幕"));
    screen->navigationItem()->setTitle(QStringLiteral("修改密码"));
    d.showInNavigation(screen);
    QAccessibleInterface* panel = QAccessible::queryAccessibleInterface(screen->view());
    EXPECT_EQ(panel->role(), QAccessible::Grouping);
    EXPECT_EQ(nameOf(d.focused()), QStringLiteral("修改密码"));
    screen->setAccessibleTitle(QStringLiteral("个人资料"));
    EXPECT_EQ(nameOf(screen->view()), QStringLiteral("个人资料"));
    screen->setAccessibleTitle(QString());
    screen->navigationItem()->setTitle(QString());
    EXPECT_EQ(nameOf(screen->view()), QStringLiteral("屏幕"));
}

// A form that lets go of its field (to show a toast about it) or hides the focused control gives
// a keyboard user the focus back: the control itself, or the one now in its place. After a touch
// the focus stays put away, as on the phone.
TEST(Keyboard, FocusLetGoComesBackWhileTheKeyboardIsInUse) {
    zt::test::Driver d;
    auto* form = new Form();
    d.show(form);
    d.press(Qt::Key_Tab);
    ASSERT_EQ(d.focused(), form->phone);
    platform::endEditing(form->view());
    platform::ProgressHUD::shared().showError(QStringLiteral("请输入手机号"));
    d.settle();
    EXPECT_EQ(d.focused(), form->phone);
    platform::ProgressHUD::shared().dismiss();

    // The focused button gives way to another in its place (connected, "断开连接").
    auto* other = new Button(form->view());
    other->setTitle(QStringLiteral("断开连接"));
    other->setGeometry(form->student->geometry());
    other->hide();
    for (int i = 0; i < 5 && d.focused() != form->student; ++i) d.press(Qt::Key_Tab);
    ASSERT_EQ(d.focused(), form->student);
    form->student->hide();
    other->show();
    d.settle();
    EXPECT_EQ(d.focused(), other) << nameOf(d.focused()).toStdString() << " "
                                  << (d.focused() ? d.focused()->metaObject()->className() : "");

    d.tap(form->phone);
    ASSERT_EQ(d.focused(), form->phone);
    platform::endEditing(form->view());
    d.settle();
    EXPECT_EQ(d.focused(), nullptr) << "a touch puts the keyboard away for good";
}

TEST(Keyboard, ArrowsMoveAlongAListAndBringTheRowInSight) {
    zt::test::Driver d;
    auto* rows = new Rows();
    d.show(rows);
    EXPECT_EQ(nameOf(d.focused()), QStringLiteral("列表"));
    d.press(Qt::Key_Tab);
    ASSERT_EQ(nameOf(d.focused()), QStringLiteral("第1行"));
    d.press(Qt::Key_Up);  // the first row stays
    for (int i = 0; i < 29; ++i) d.press(Qt::Key_Down);
    EXPECT_EQ(nameOf(d.focused()), QStringLiteral("第30行"));
    EXPECT_FALSE(d.focused()->visibleRegion().isEmpty()) << "the row scrolled in sight";
    d.press(Qt::Key_Space);
    EXPECT_EQ(rows->chosen, QList<int>({29}));
}

// Back from a screen the list opened, the focus is on the row that opened it, not on the list's
// title.
TEST(Keyboard, BackFromAScreenTheFocusIsOnTheRowThatOpenedIt) {
    zt::test::Driver d;
    auto* rows = new Rows();
    platform::NavigationController* nav = d.showInNavigation(rows);
    d.press(Qt::Key_Tab);
    d.press(Qt::Key_Down);
    d.press(Qt::Key_Down);
    ASSERT_EQ(nameOf(d.focused()), QStringLiteral("第3行"));
    nav->pushViewController(new Titled(QStringLiteral("详情")), true);
    d.advance(1000);
    EXPECT_EQ(nameOf(d.focused()), QStringLiteral("详情"));
    d.press(Qt::Key_Escape);
    d.advance(1000);
    ASSERT_EQ(nav->topViewController(), rows);
    EXPECT_EQ(nameOf(d.focused()), QStringLiteral("第3行"));
}

// A like is a toggle (a check box to a screen reader) whose state is said as it changes; a
// sheet's choices are radio buttons, the chosen one checked; a result that no control says is
// announced as a notification.
TEST(Keyboard, SelectionsReadAsTheirKindAndResultsAreAnnounced) {
    Listening bus;
    zt::test::Driver d;
    auto* form = new Form();
    d.show(form);
    struct Case {
        Button::SelectionReading reading;
        QAccessible::Role role;
    };
    const QList<Case> cases = {{Button::SelectionReading::Selected, QAccessible::Button},
                               {Button::SelectionReading::Toggle, QAccessible::CheckBox},
                               {Button::SelectionReading::Choice, QAccessible::RadioButton}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.reading));
        auto* button = new Button(form->view());
        button->setTitle(QStringLiteral("赞 12"));
        QAccessible::queryAccessibleInterface(button);  // asked before it is told its kind
        button->setSelectionReading(c.reading);
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(button);
        EXPECT_EQ(iface->role(), c.role);
        const bool reportsChecked = c.reading != Button::SelectionReading::Selected;
        EXPECT_EQ(iface->state().checkable, reportsChecked);
        EXPECT_FALSE(iface->state().checked || iface->state().selected);
        heard().clear();
        button->setSelected(true);
        EXPECT_EQ(iface->state().checked, reportsChecked);
        EXPECT_EQ(iface->state().selected, !reportsChecked);
        bool told = false;
        for (const Heard& h : heard()) told |= h.type == QAccessible::StateChanged;
        EXPECT_TRUE(told) << "the change is not told";
    }

    heard().clear();
    platform::announce(form->view(), QStringLiteral("已添加 学霸"));
    QObject* shown = nullptr;
    for (const Heard& h : heard())
        if (h.type == QAccessible::ObjectShow && h.object && h.object->isWidgetType() &&
            h.object != form->view())
            shown = h.object;
    ASSERT_TRUE(shown);
    QAccessibleInterface* note = QAccessible::queryAccessibleInterface(shown);
    EXPECT_EQ(note->role(), QAccessible::Notification);
    EXPECT_EQ(note->text(QAccessible::Name), QStringLiteral("已添加 学霸"));
}

struct Pages : platform::CarouselDataSource {
    int numberOfItems(platform::CarouselView*) override { return 3; }
    QWidget* viewForItem(platform::CarouselView* c, int, QWidget* reusing) override {
        return reusing ? reusing : new QWidget(c);
    }
};

// A carousel holds its page while the focus is on it, and Left and Right turn it; once the focus
// has gone it turns on its own again.
TEST(Keyboard, ACarouselHoldsStillUnderTheFocusAndTurnsByKeys) {
    zt::test::Driver d;
    auto* form = new Form();
    d.show(form);
    Pages pages;
    auto* carousel = new platform::CarouselView(form->view());
    carousel->setGeometry(0, 420, 375, 150);
    carousel->setDataSource(&pages);
    carousel->setAutoScrollInterval(3);
    carousel->reloadData();
    carousel->show();
    for (int i = 0; i < 10 && !(d.focused() && carousel->isAncestorOf(d.focused())); ++i)
        d.press(Qt::Key_Tab);
    ASSERT_TRUE(d.focused() && carousel->isAncestorOf(d.focused()));
    EXPECT_EQ(nameOf(d.focused()), QStringLiteral("第1张，共3张"));
    d.advance(10000);
    EXPECT_EQ(carousel->currentIndex(), 0) << "turned under the focus";
    d.press(Qt::Key_Right);
    EXPECT_EQ(carousel->currentIndex(), 1);
    EXPECT_EQ(nameOf(d.focused()), QStringLiteral("第2张，共3张"));
    d.press(Qt::Key_Left);
    d.press(Qt::Key_Left);
    EXPECT_EQ(carousel->currentIndex(), 2);
    d.press(Qt::Key_Tab);
    ASSERT_FALSE(carousel->isAncestorOf(d.focused()));
    d.advance(3500);
    EXPECT_EQ(carousel->currentIndex(), 0) << "still held once the focus went";
}

// What a screen reader finds in the window: the window named, no closed layer, no container read
// out, and dots that do not rename themselves as the pages turn.
TEST(Keyboard, TheWindowsTreeHoldsWhatIsInSightWithoutNoise) {
    Listening bus;
    zt::test::Driver d;
    d.window()->setWindowTitle(QStringLiteral("禾朗校园"));
    auto* form = new Form();
    d.showInNavigation(form);
    QAccessibleInterface* window = zt::test::accessibleOf(d.window());
    EXPECT_EQ(window->role(), QAccessible::Window);
    EXPECT_EQ(window->text(QAccessible::Name), QStringLiteral("禾朗校园"));

    platform::ProgressHUD::shared().showProgress(QStringLiteral("登录中"),
                                                 platform::ProgressHUD::MaskType::Black, nullptr);
    d.settle();
    const int withDisplay = window->childCount();
    platform::ProgressHUD::shared().dismiss();
    d.advance(1000);
    EXPECT_EQ(window->childCount(), withDisplay - 1) << "a closed display leaves the tree";

    zt::test::walkAccessible(window, [](QAccessibleInterface* node) {
        EXPECT_NE(node->role(), QAccessible::LayeredPane)
            << node->text(QAccessible::Name).toStdString();
    });

    auto* dots = new platform::PageControl(form->view());
    dots->setNumberOfPages(3);
    heard().clear();
    dots->setCurrentPage(1);
    dots->setCurrentPage(2);
    for (const Heard& h : heard()) EXPECT_NE(h.type, QAccessible::NameChanged);
    EXPECT_EQ(nameOf(dots), QStringLiteral("3/3"));
}

}  // namespace
