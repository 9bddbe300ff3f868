/*
 * Builds alerts and action sheets as a dimmed backdrop filling the screen and carrying one card.
 * Actions and text-field configurators are collected first; loadView builds the card's widgets
 * from them in the alert or sheet arrangement, and the backdrop's resize callback places the card.
 * Button clicks, triggerAction, Return and Escape all go through run, which lets only the first
 * action through, dismisses, and then calls its handler. A factory installed in the constructor
 * presents the loaded view to screen readers as an alert or a dialog, named by the title and
 * described by the message.
 */
#include "platform/ui/screens/AlertController.h"

#include <QAbstractButton>
#include <QAccessibleWidget>
#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include "platform/ui/controls/Accessible.h"
#include "platform/ui/controls/Font.h"
#include "platform/ui/controls/KeyboardFocus.h"
#include "platform/ui/layout/Chrome.h"
#include "platform/ui/screens/KeyGuard.h"

namespace platform {
namespace {

const QColor kTint(0, 122, 255);
const QColor kDestructive(255, 59, 48);
const QColor kLine(0, 0, 0, 45);

// The dimmed window under an alert: it takes every touch and every key, so the screens behind
// get none (a field behind that kept the focus would take the typing, and its Return).
class Backdrop : public QWidget {
public:
    // relayout places the card again on every resize of the backdrop.
    explicit Backdrop(std::function<void()> relayout) : relayout_(std::move(relayout)) {
        setObjectName(QStringLiteral("alertBackdrop"));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        // An alpha of 102 out of 255 darkens what lies behind by 40%.
        p.fillRect(rect(), QColor(0, 0, 0, 102));
    }
    // A tap on the dimmed area is taken and does nothing: it neither closes the alert nor reaches
    // anything below.
    void mousePressEvent(QMouseEvent* e) override { e->accept(); }
    void mouseReleaseEvent(QMouseEvent* e) override { e->accept(); }
    void resizeEvent(QResizeEvent*) override { relayout_(); }
    // The key guard is active only while the backdrop is shown.
    void showEvent(QShowEvent*) override { keys_->setActive(true); }
    void hideEvent(QHideEvent*) override { keys_->setActive(false); }

private:
    std::function<void()> relayout_;
    KeyGuard* keys_ = new KeyGuard(this, KeyGuard::Inside::LetThrough);
};

// A white rounded card.
class Card : public QWidget {
public:
    explicit Card(QWidget* parent, bool paints = true) : QWidget(parent), paints_(paints) {}

protected:
    void paintEvent(QPaintEvent*) override {
        // A sheet's outer card does not paint: its groups draw their own white, which leaves the
        // gaps between them clear.
        if (!paints_) return;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()), 13, 13);
        p.fillPath(path, chrome::barColor());
    }

private:
    bool paints_;
};

class ActionButton : public QAbstractButton {
public:
    ActionButton(const AlertAction& action, bool sheet, bool lineLeft, QWidget* parent,
                 bool lineTop = true)
        : QAbstractButton(parent),
          style_(action.style),
          sheet_(sheet),
          lineLeft_(lineLeft),
          lineTop_(lineTop) {
        setText(action.title);
        setAccessibleName(action.title);
        setObjectName(QStringLiteral("alertAction"));
        keyboard::setReachable(this);
        setCursor(Qt::PointingHandCursor);
        // Sheet buttons use 20 point text on a 57 high row, alert buttons 17 on 44; cancel actions
        // are bold.
        const qreal size = sheet ? 20 : 17;
        setFont(action.style == AlertAction::Style::Cancel ? boldSystemFont(size)
                                                           : systemFont(size));
        setFixedHeight(sheet ? 57 : 44);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }
    // The width of 100 is nominal; the Expanding policy stretches the button to the row.
    QSize sizeHint() const override { return QSize(100, sheet_ ? 57 : 44); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        if (isDown()) p.fillRect(rect(), QColor(0, 0, 0, 20));
        // Half-pixel hairlines: the top line parts a button from what is above it, the left line
        // parts the second of a side-by-side pair.
        if (lineTop_) p.fillRect(QRectF(0, 0, width(), 0.5), kLine);
        if (lineLeft_) p.fillRect(QRectF(0, 0, 0.5, height()), kLine);
        p.setPen(style_ == AlertAction::Style::Destructive ? kDestructive : kTint);
        p.setFont(font());
        // The title is elided in the middle to fit the 8-pixel inset on each side.
        p.drawText(rect().adjusted(8, 0, -8, 0), Qt::AlignCenter,
                   QFontMetrics(font()).elidedText(text(), Qt::ElideMiddle, width() - 16));
    }

private:
    AlertAction::Style style_;
    bool sheet_;
    bool lineLeft_;
    bool lineTop_;
};

// An alert reads as an alert (a sheet as a dialog) named by its title and described by its
// message, so that a screen reader speaks both when it comes, as it does for the phone's alerts.
class AlertAccessible : public QAccessibleWidget {
public:
    AlertAccessible(QWidget* view, AlertController* alert)
        : QAccessibleWidget(view, alert->preferredStyle() == AlertController::Style::Alert
                                      ? QAccessible::AlertMessage
                                      : QAccessible::Dialog),
          alert_(alert) {}

    QString text(QAccessible::Text t) const override {
        // Once the controller is gone, every text is empty.
        if (!alert_) return QString();
        if (t == QAccessible::Name) return alert_->accessibleTitle();
        if (t == QAccessible::Description) return alert_->message();
        return QAccessibleWidget::text(t);
    }

    static QAccessibleInterface* factory(const QString&, QObject* object) {
        // Only the widget that is the loaded view of an AlertController, found through its
        // zt_view_controller property, gets this interface; every other object gets null, so other
        // factories may handle it.
        if (!object->isWidgetType()) return nullptr;
        auto* view = static_cast<QWidget*>(object);
        auto* alert =
            qobject_cast<AlertController*>(view->property("zt_view_controller").value<QObject*>());
        if (!alert || !alert->isViewLoaded() || alert->view() != view) return nullptr;
        return new AlertAccessible(view, alert);
    }

private:
    QPointer<AlertController> alert_;
};

QLabel* makeLabel(const QString& text, const QFont& font, QColor color, QWidget* parent) {
    auto* l = new QLabel(parent);
    // Texts from a server or a person: never read as markup.
    l->setTextFormat(Qt::PlainText);
    l->setText(text);
    l->setFont(font);
    l->setWordWrap(true);
    l->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, color);
    l->setPalette(pal);
    return l;
}

int heightFor(QWidget* w, int width) {
    // The width is fixed first so word-wrapped labels report their height for that width;
    // activating the layout makes heightForWidth current. The size hint is the fallback.
    w->setFixedWidth(width);
    if (w->layout()) w->layout()->activate();
    int h = w->hasHeightForWidth() ? w->heightForWidth(width) : -1;
    if (h < 0) h = w->sizeHint().height();
    return h;
}

}  // namespace

AlertController::AlertController(const QString& title, const QString& message, Style style,
                                 QObject* parent)
    : ViewController(parent), alertTitle_(title), message_(message), style_(style) {
    // Shown over the whole screen, so the backdrop covers the screens behind it.
    setModalPresentationStyle(PresentationStyle::OverFullScreen);
    installAccessibleFactory(&AlertAccessible::factory);
}

AlertController* AlertController::alertControllerWithTitle(const QString& title,
                                                           const QString& message, Style style) {
    return new AlertController(title, message, style);
}

void AlertController::setMessage(const QString& message) {
    message_ = message;
}

void AlertController::addAction(const QString& title, AlertAction::Style style) {
    // With no handler, running the action only closes the alert.
    actions_.append(AlertAction{title, style, {}});
}

void AlertController::addAction(const QString& title, AlertAction::Style style,
                                const QObject* owner, std::function<void()> handler) {
    std::function<void()> guarded;
    if (handler) {
        // The handler runs only while owner still exists; the action still closes the alert either
        // way. A null owner means the handler never runs.
        guarded = [guard = QPointer<const QObject>(owner), handler = std::move(handler)]() {
            if (guard) handler();
        };
    }
    actions_.append(AlertAction{title, style, std::move(guarded)});
}

QList<AlertAction> AlertController::actionsInDisplayOrder() const {
    QList<AlertAction> cancel, others;
    for (const auto& a : actions_)
        (a.style == AlertAction::Style::Cancel ? cancel : others).append(a);
    // Only an alert with exactly two actions puts the cancel first, on the left: Delete and Cancel
    // show as Cancel | Delete. Otherwise cancel actions come last.
    if (style_ == Style::Alert && actions_.size() == 2) return cancel + others;
    return others + cancel;
}

QStringList AlertController::actionTitles() const {
    QStringList out;
    for (const auto& a : actionsInDisplayOrder()) out.append(a.title);
    return out;
}

void AlertController::addTextField(std::function<void(QLineEdit*)> configure) {
    // Ignored for sheets.
    if (style_ != Style::Alert) return;  // sheets have no text fields
    fieldConfigs_.append(std::move(configure));
}

QList<QLineEdit*> AlertController::textFields() const {
    QList<QLineEdit*> out;
    // Fields that have been destroyed are skipped; the list stays empty until the view is built.
    for (const auto& f : fields_)
        if (f) out.append(f);
    return out;
}

bool AlertController::triggerAction(const QString& title) {
    for (const auto& a : actions_) {
        // The first action with that title wins. The answer is true even when run ignores it
        // because an action already ran.
        if (a.title == title) {
            run(a);
            return true;
        }
    }
    return false;
}

void AlertController::run(const AlertAction& action) {
    // done_ makes every later call do nothing, so a double tap or a Return after a click cannot
    // run a second action.
    if (done_) return;
    done_ = true;
    // The alert closes first (it is deleted later, so the text fields can still be read) and
    // then the handler runs: it may present another screen or even replace the window's root.
    auto handler = action.handler;
    // An alert that was never presented just runs the handler.
    if (presentingViewController()) dismissViewController(true);
    if (handler) handler();
}

void AlertController::loadView() {
    if (QWidget* opener = QApplication::focusWidget()) {
        // The accessible name of whatever held focus when the alert loaded is kept in openerName_.
        if (QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(opener))
            openerName_ = iface->text(QAccessible::Name);
    }
    // A sheet's groups draw their own white; the space between them stays clear.
    auto* card = new Card(nullptr, style_ == Style::Alert);
    QPointer<QWidget> cardGuard(card);
    auto* backdrop = new Backdrop([this, cardGuard]() {
        // A resize may arrive before setView makes the backdrop the view, or after the card is
        // gone; both cases are skipped.
        if (!cardGuard || !isViewLoaded()) return;
        QWidget* v = view();
        if (style_ == Style::Alert) {
            const int w = 270;
            const int h = heightFor(cardGuard, w);
            // The alert is 270 wide and centred. In a 375 x 667 view with a card 150 high: x = 52,
            // y = qRound(333.5 - 75) = 259.
            cardGuard->setGeometry((v->width() - w) / 2, qRound(v->height() * 0.5 - h / 2.0), w, h);
        } else {
            const int w = v->width() - 16;
            const int h = heightFor(cardGuard, w);
            // A sheet keeps 8 pixels from the sides and the bottom: 359 wide in a 375-wide view.
            cardGuard->setGeometry(8, v->height() - 8 - h, w, h);
        }
    });
    card->setParent(backdrop);
    card->setObjectName(QStringLiteral("alertCard"));
    if (style_ == Style::Alert)
        buildAlertCard(card);
    else
        buildSheetCard(card);
    setView(backdrop);
    answerFor(backdrop);
}

QWidget* AlertController::focusScope() {
    // There is no focus scope before the view loads.
    return isViewLoaded() ? view() : nullptr;
}

// A form (an account and its password) has its one action besides the cancel.
bool AlertController::pressReturn() {
    QStringList main;
    for (const AlertAction& action : actions_)
        if (action.style != AlertAction::Style::Cancel) main << action.title;
    // Return runs the action only when there is exactly one action that is not a cancel; with none
    // or several, it does nothing and answers false.
    return main.size() == 1 && triggerAction(main.first());
}

// Without a cancel action the key is taken all the same: nothing behind the alert gets it.
bool AlertController::pressEscape() {
    for (const AlertAction& action : actions_)
        if (action.style == AlertAction::Style::Cancel) return triggerAction(action.title);
    return true;
}

QVBoxLayout* AlertController::column(QWidget* widget) {
    auto* layout = new QVBoxLayout(widget);
    // No margins and no spacing, so buttons and their hairlines reach the card's edges.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    return layout;
}

QWidget* AlertController::buildHead(QWidget* parent, bool sheet) {
    // With nothing to show there is no head, so the first button gets no top line in an alert.
    if (alertTitle_.isEmpty() && message_.isEmpty() && fieldConfigs_.isEmpty()) return nullptr;
    // A sheet's head uses grey text and a 13 point title; an alert's uses black and 17.
    const QColor textColor = sheet ? QColor(143, 143, 143) : QColor(0, 0, 0);
    auto* head = new QWidget(parent);
    auto* hl = new QVBoxLayout(head);
    hl->setContentsMargins(16, sheet ? 14 : 20, 16, sheet ? 14 : 20);
    hl->setSpacing(4);
    if (!alertTitle_.isEmpty()) {
        auto* t = makeLabel(alertTitle_, boldSystemFont(sheet ? 13 : 17), textColor, head);
        t->setObjectName(QStringLiteral("alertTitle"));
        hl->addWidget(t);
    }
    if (!message_.isEmpty()) {
        auto* m = makeLabel(message_, systemFont(13), textColor, head);
        m->setObjectName(QStringLiteral("alertMessage"));
        hl->addWidget(m);
    }
    for (const auto& configure : fieldConfigs_) {
        auto* f = new QLineEdit(head);
        f->setFont(systemFont(13));
        f->setFixedHeight(26);
        f->setStyleSheet(QStringLiteral(
            "QLineEdit{background:white;border:0.5px solid rgba(0,0,0,0.25);padding:0 4px;}"));
        // A configurator may be empty; each field is kept in fields_ in the order added, with 6
        // pixels above it.
        if (configure) configure(f);
        fields_.append(f);
        hl->addSpacing(6);
        hl->addWidget(f);
    }
    return head;
}

QAbstractButton* AlertController::addButton(QBoxLayout* layout, QWidget* parent,
                                            const AlertAction& action, bool sheet, bool lineLeft,
                                            bool lineTop) {
    auto* b = new ActionButton(action, sheet, lineLeft, parent, lineTop);
    // The action is captured by value, so each button runs its own copy.
    connect(b, &QAbstractButton::clicked, this, [this, action]() { run(action); });
    layout->addWidget(b);
    return b;
}

// An alert: one card, the head above the actions; two actions side by side, else one per line,
// a line parting each from what stands above it.
void AlertController::buildAlertCard(QWidget* card) {
    QVBoxLayout* layout = column(card);
    if (QWidget* head = buildHead(card, false)) layout->addWidget(head);
    const QList<AlertAction> ordered = actionsInDisplayOrder();
    // Exactly two actions share a row, and the second gets the left line.
    if (ordered.size() == 2) {
        auto* row = new QWidget(card);
        auto* rl = new QHBoxLayout(row);
        rl->setContentsMargins(0, 0, 0, 0);
        rl->setSpacing(0);
        for (int i = 0; i < 2; ++i) addButton(rl, row, ordered[i], false, i == 1, true);
        layout->addWidget(row);
        return;
    }
    // A button gets a top line whenever the head or an earlier button stands above it.
    for (const auto& a : ordered) addButton(layout, card, a, false, false, layout->count() > 0);
}

// A sheet: the head and the other actions in one card, each cancel action in a card of its own
// below it.
void AlertController::buildSheetCard(QWidget* card) {
    QVBoxLayout* outer = column(card);
    auto* group = new Card(card);
    QVBoxLayout* layout = column(group);
    if (QWidget* head = buildHead(group, true)) layout->addWidget(head);
    const QList<AlertAction> ordered = actionsInDisplayOrder();
    for (const auto& a : ordered)
        if (a.style != AlertAction::Style::Cancel)
            addButton(layout, group, a, true, false, layout->count() > 0);
    outer->addWidget(group);
    // Each cancel action goes in its own card, 8 pixels below the group, with no top line.
    for (const auto& a : ordered) {
        if (a.style != AlertAction::Style::Cancel) continue;
        outer->addSpacing(8);
        auto* cancelCard = new Card(card);
        addButton(column(cancelCard), cancelCard, a, true, false, false);
        outer->addWidget(cancelCard);
    }
}

}  // namespace platform
