/*
 * TabBar lays out one TabButton per TabBarItem in equal columns and keeps each button's check and
 * focus policy in step with its selected index. It reports taps and arrow moves as tapped(index)
 * without choosing the tab itself. TabBarController builds the bar and a stacked content widget in
 * loadView and connects tapped to its setSelectedIndex. That method runs willShowTab and the
 * appearance calls, puts the screen's view on top of the stack, and sets the bar's selection back.
 * Screens are held through QPointer, so a deleted screen drops out of viewControllers() and the
 * item list.
 */
#include "platform/ui/screens/TabBarController.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QPainter>
#include <QStackedWidget>

#include "platform/ui/controls/Accessible.h"
#include "platform/ui/controls/BarButtonItem.h"
#include "platform/ui/controls/Font.h"
#include "platform/ui/controls/KeyboardFocus.h"
#include "platform/ui/layout/Animation.h"
#include "platform/ui/layout/Chrome.h"
#include "platform/ui/layout/ViewAdditions.h"

namespace platform {
namespace {

class TabButton : public QAbstractButton {
public:
    // toggled repaints the button, since the checked state picks its image and colour.
    TabButton(TabBarItem* item, QWidget* parent) : QAbstractButton(parent), item_(item) {
        setCheckable(true);
        keyboard::setReachable(this);
        keyboard::setSelectsScreen(this);
        setCursor(Qt::PointingHandCursor);
        setFont(systemFont(10));
        setObjectName(QStringLiteral("tabBarButton"));
        refresh();
        connect(item, &TabBarItem::changed, this, [this]() { refresh(); });
        connect(this, &QAbstractButton::toggled, this, [this]() { update(); });
    }
    void refresh() {
        // item_ is a QPointer: once the item is destroyed, the button keeps its last text and
        // draws nothing.
        if (!item_) return;
        setText(item_->title());
        setAccessibleName(item_->title());
        update();
    }

protected:
    // The arrows are the bar's: along the items, never out of the bar as for a plain button.
    void keyPressEvent(QKeyEvent* e) override {
        switch (e->key()) {
            case Qt::Key_Left:
            case Qt::Key_Right:
            case Qt::Key_Up:
            case Qt::Key_Down:
                // An ignored key goes on to the parent TabBar, whose keyPressEvent moves along the
                // items.
                return e->ignore();
            default:
                return QAbstractButton::keyPressEvent(e);
        }
    }
    void paintEvent(QPaintEvent*) override {
        if (!item_) return;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const bool on = isChecked();
        Image img =
            on && !item_->selectedImage().isNull() ? item_->selectedImage() : item_->image();
        QColor color = item_->titleColor(on);
        // An invalid colour means the item set none; the defaults are blue when checked and grey
        // when not.
        if (!color.isValid()) color = on ? QColor(0, 122, 255) : QColor(146, 146, 146);
        const bool hasTitle = !item_->title().isEmpty();
        if (!img.isNull()) {
            QSizeF s = img.size();
            // Only images taller than 30 are shrunk, keeping their aspect: 40x60 becomes 20x30.
            if (s.height() > 30) s.scale(30, 30, Qt::KeepAspectRatio);
            // With a title, the image is centred above the 14-point text strip: height 49 and
            // image height 30 give (49-14-30)/2+1 = 3.5.
            const qreal y =
                hasTitle ? (height() - 14 - s.height()) / 2.0 + 1 : (height() - s.height()) / 2.0;
            img.draw(&p, QRectF((width() - s.width()) / 2.0, y, s.width(), s.height()));
        }
        if (hasTitle) {
            p.setPen(color);
            p.setFont(font());
            p.drawText(QRectF(0, height() - 16, width(), 14), Qt::AlignHCenter | Qt::AlignVCenter,
                       item_->title());
        }
    }

private:
    QPointer<TabBarItem> item_;
};

// A tab item is a page tab to a screen reader: named by its title, selected while its tab is,
// and its press is a click, so the bar switches tabs exactly as for a tap (a checkable button's
// own toggle would only check it).
class TabButtonAccessible : public ControlAccessible {
public:
    explicit TabButtonAccessible(TabButton* button)
        : ControlAccessible(button, QAccessible::PageTab) {}

    QAccessible::State state() const override {
        QAccessible::State s = ControlAccessible::state();
        s.selectable = true;
        s.selected = button()->isChecked();
        return s;
    }

    // dynamic_cast is used because TabButton has no Q_OBJECT, so qobject_cast cannot identify it;
    // returning null leaves other objects to other factories.
    static QAccessibleInterface* factory(const QString&, QObject* object) {
        // Only the bar's own children are cast (installAccessibleFactory).
        if (qobject_cast<TabBar*>(object->parent())) {
            if (auto* button = dynamic_cast<TabButton*>(object))
                return new TabButtonAccessible(button);
        }
        if (auto* bar = qobject_cast<TabBar*>(object))
            return new QAccessibleWidget(bar, QAccessible::PageTabList);
        return nullptr;
    }

protected:
    bool canTap() const override { return true; }
    // click() emits clicked, so the bar's tap handler runs just as for a touch.
    void tap() override { button()->click(); }

private:
    TabButton* button() const { return static_cast<TabButton*>(widget()); }
};

}  // namespace

TabBar::TabBar(QWidget* parent) : QWidget(parent) {
    installAccessibleFactory(&TabButtonAccessible::factory);
    setObjectName(QStringLiteral("tabBar"));
    setFixedHeight(kHeight);
}

void TabBar::setItems(const QList<TabBarItem*>& items) {
    qDeleteAll(buttons_);
    buttons_.clear();
    for (int i = 0; i < items.size(); ++i) {
        auto* b = new TabButton(items[i], this);
        // i is captured by value, so each button reports its position in items. The handler first
        // restores the bar's own selection, undoing the toggle the click made; the check moves
        // only when the controller calls setSelectedIndex.
        connect(b, &QAbstractButton::clicked, this, [this, i]() {
            setSelectedIndex(selected_);  // a tap never unchecks the selected tab by itself
            emit tapped(i);
        });
        // Children added to a parent that is already visible are not shown unless shown
        // explicitly.
        b->show();
        buttons_.append(b);
    }
    layoutButtons();
    // Re-applies the current index to the new buttons; an index past the new count checks none.
    setSelectedIndex(selected_);
}

void TabBar::setSelectedIndex(int index) {
    selected_ = index;
    // The bar is one stop of Tab, at its selected item; the arrows go along it.
    for (int i = 0; i < buttons_.size(); ++i) {
        // Every entry of buttons_ is a TabButton made in setItems.
        static_cast<QAbstractButton*>(buttons_[i])->setChecked(i == index);
        // NoFocus items are still reached by the arrows, which call setFocus directly.
        buttons_[i]->setFocusPolicy(i == index ? Qt::TabFocus : Qt::NoFocus);
    }
}

void TabBar::setBackgroundImage(const Image& image) {
    background_ = image;
    update();
}

void TabBar::layoutButtons() {
    if (buttons_.isEmpty()) return;
    // Column edges are rounded, so the widths always add up to the bar width: width 375 with 4
    // buttons gives edges 0, 94, 188, 281, 375.
    const qreal w = qreal(width()) / buttons_.size();
    for (int i = 0; i < buttons_.size(); ++i)
        buttons_[i]->setGeometry(qRound(i * w), 0, qRound((i + 1) * w) - qRound(i * w), height());
}

void TabBar::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    layoutButtons();
}

void TabBar::keyPressEvent(QKeyEvent* e) {
    // Only Left and Right step; Up and Down fall to the default handling.
    const int step = e->key() == Qt::Key_Right ? 1 : e->key() == Qt::Key_Left ? -1 : 0;
    QWidget* focused =
        keyboard::focusedWithin(this, [this](QWidget* w) { return buttons_.contains(w); });
    if (!step || !focused) return QWidget::keyPressEvent(e);
    e->accept();
    // As on a tab list: the item the arrow reaches is chosen, as a tap chooses it.
    const int to = int(buttons_.indexOf(focused)) + step;
    if (QWidget* next = buttons_.value(to)) {
        // The controller switches the tab first, then focus moves to the new item.
        emit tapped(to);
        next->setFocus(Qt::OtherFocusReason);
    }
}

void TabBar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (!background_.isNull()) {
        p.setClipRect(rect());
        // The background is laid over a large frame and clipped to the bar, so a stretchable
        // picture shows its top-left cap and the stretched middle across the bar.
        background_.draw(&p, QRectF(0, 0, 1000, 1000));
    } else {
        p.fillRect(rect(), chrome::barColor());
    }
    // A half-point hairline along the top edge.
    p.fillRect(QRectF(0, 0, width(), 0.5), chrome::hairlineColor());
}

TabBarController::TabBarController(QObject* parent) : ViewController(parent) {}

void TabBarController::loadView() {
    content_ = new QStackedWidget();
    content_->setObjectName(QStringLiteral("tabContent"));
    bar_ = new TabBar();
    QWidget* v = barAndContentView(bar_, content_, BarEdge::Bottom);
    bar_->setVisible(!hidden_);
    connect(bar_, &TabBar::tapped, this, [this](int i) { setSelectedIndex(i); });
    setView(v);
    refreshItems();
    // willShowTab runs before the selected screen's view is asked for, so a subclass can put that
    // screen in place first.
    if (selected_ >= 0) willShowTab(selected_);
    if (ViewController* s = selectedViewController()) {
        content_->addWidget(s->view());
        content_->setCurrentWidget(s->view());
    }
}

TabBar* TabBarController::tabBar() {
    // view() runs loadView if needed, so bar_ exists afterwards.
    view();
    return bar_;
}

void TabBarController::setViewControllers(const QList<ViewController*>& controllers) {
    for (const auto& old : controllers_) {
        if (old && !controllers.contains(old)) {
            // The selected screen leaving while shown gets its disappearance calls before it is
            // detached and deleted later. Screens in both lists are kept.
            if (isShowing() && old == selectedViewController()) {
                old->beginAppearanceTransition(false, false);
                old->endAppearanceTransition();
            }
            old->removeFromParentViewController();
            old->deleteLater();
        }
    }
    controllers_.clear();
    for (ViewController* c : controllers) {
        addChildViewController(c);
        controllers_.append(c);
    }
    // Resetting to -1 keeps the setSelectedIndex(0) call below from being taken as no change, so
    // the full selection path runs.
    selected_ = -1;
    if (isViewLoaded()) {
        while (content_->count()) content_->removeWidget(content_->widget(0));
        refreshItems();
    }
    setSelectedIndex(controllers.isEmpty() ? -1 : 0);
}

QList<ViewController*> TabBarController::viewControllers() const {
    QList<ViewController*> out;
    for (const auto& c : controllers_)
        if (c) out.append(c);
    return out;
}

ViewController* TabBarController::selectedViewController() const {
    return selected_ >= 0 && selected_ < controllers_.size() ? controllers_[selected_].data()
                                                             : nullptr;
}

QList<ViewController*> TabBarController::visibleChildViewControllers() const {
    if (ViewController* s = selectedViewController()) return {s};
    return {};
}

void TabBarController::refreshItems() {
    if (!bar_) return;
    QList<TabBarItem*> items;
    for (const auto& c : controllers_)
        if (c) items.append(c->tabBarItem());
    bar_->setItems(items);
    bar_->setSelectedIndex(selected_);
}

void TabBarController::setSelectedIndex(int index) {
    // -1 means no selection; any other out-of-range index is ignored.
    if (index < -1 || index >= controllers_.size()) return;
    if (index == selected_) {
        // Reselecting the current tab only re-checks it on the bar, undoing the toggle that the
        // tap made.
        if (bar_) bar_->setSelectedIndex(index);
        return;
    }
    if (index >= 0) willShowTab(index);
    ViewController* from = selectedViewController();
    ViewController* to = index >= 0 ? controllers_[index].data() : nullptr;
    // Appearance calls are made only while this controller is showing; both transitions begin
    // before the page switch and end after it.
    const bool live = isShowing();
    if (live && from) from->beginAppearanceTransition(false, false);
    if (live && to) to->beginAppearanceTransition(true, false);
    selected_ = index;
    if (content_ && to) {
        QWidget* v = to->view();
        // A screen's view joins the stack the first time its tab is selected.
        if (content_->indexOf(v) < 0) content_->addWidget(v);
        content_->setCurrentWidget(v);
    }
    if (bar_) bar_->setSelectedIndex(index);
    if (live && from) from->endAppearanceTransition();
    if (live && to) to->endAppearanceTransition();
    emit selectionChanged(index);
}

void TabBarController::setTabBarHidden(bool hidden, bool animated) {
    if (hidden_ == hidden) return;
    hidden_ = hidden;
    if (bar_) {
        // A rise still running is cancelled and the full height restored, so hiding in mid-rise or
        // showing without animation leaves the bar at kHeight.
        if (barAnimation_) barAnimation_->cancel();
        bar_->setFixedHeight(TabBar::kHeight);
        bar_->setVisible(!hidden);
        // Coming back, the bar rises from the bottom edge; it goes at once, as the screen that
        // hides it covers the tab at once.
        if (!hidden && animated) {
            TabBar* bar = bar_;
            // The bar starts at height 0 and grows to 49 over 300 ms, with the height rounded at
            // each step.
            bar->setFixedHeight(0);
            barAnimation_ =
                animateValue<qreal>(bar, 0, TabBar::kHeight, kBarAnimationMs,
                                    [bar](const qreal& h) { bar->setFixedHeight(qRound(h)); });
        }
    }
    emit tabBarHiddenChanged(hidden);
}

}  // namespace platform
