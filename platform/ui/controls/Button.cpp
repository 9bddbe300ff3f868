/*
 * Implements the platform button. Per-state titles, colours, images and backgrounds are stored in
 * hashes keyed by State and read through currentState, falling back to Normal. Setters store a
 * value, drop the cached shown title when a layout input changes, and then call stateChanged or
 * update. paintEvent and the rect queries all lay out through shownTitle, so they agree on font
 * and placement. A private accessible wrapper reads the selected state as a chosen item, a check
 * box or a radio button. An optional filter on the parent hands nearby presses to the button when
 * pointInside reaches past its bounds.
 */
#include "platform/ui/controls/Button.h"

#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "platform/ui/controls/Accessible.h"
#include "platform/ui/controls/Font.h"
#include "platform/ui/controls/KeyboardFocus.h"
#include "platform/ui/controls/TextMeasure.h"

namespace platform {
namespace {
// A platform button as a screen reader sees it: a button named by its title (or the name its
// screen gave it) whose press is a click, and which reads its selected state as its screen says
// (a selected item, a toggle that is on, the chosen one of a group).
class ButtonAccessible : public ControlAccessible {
public:
    explicit ButtonAccessible(Button* button) : ControlAccessible(button, QAccessible::Button) {}

    // The role is computed on each call from the current reading, so a screen reader names the
    // control in the vocabulary that matches the reading.
    QAccessible::Role role() const override {
        switch (button()->selectionReading()) {
            case Button::SelectionReading::Toggle:
                return QAccessible::CheckBox;
            case Button::SelectionReading::Choice:
                return QAccessible::RadioButton;
            case Button::SelectionReading::Selected:
                break;
        }
        return QAccessible::Button;
    }

    QAccessible::State state() const override {
        QAccessible::State s = ControlAccessible::state();
        if (button()->isCheckable()) s.checkable = true;
        if (button()->isChecked()) s.checked = true;
        if (button()->isDown()) s.pressed = true;
        if (!button()->isAvailable()) s.disabled = true;
        // The Selected reading reports isSelected as selected. The Toggle and Choice readings
        // always mark the button checkable and report isSelected as checked, so a toggle that is
        // on reads as checked even when the button is not checkable in Qt's sense.
        if (button()->selectionReading() == Button::SelectionReading::Selected) {
            if (button()->isSelected()) s.selectable = s.selected = true;
        } else {
            s.checkable = true;
            if (button()->isSelected()) s.checked = true;
        }
        return s;
    }

    // Any object that is not a Button gets null here.
    static QAccessibleInterface* factory(const QString&, QObject* object) {
        auto* button = qobject_cast<Button*>(object);
        return button ? new ButtonAccessible(button) : nullptr;
    }

protected:
    bool canTap() const override { return button()->isAvailable(); }
    // A screen reader's press goes through click, and canTap refuses it while the button is
    // unavailable.
    void tap() override { button()->click(); }

private:
    Button* button() const { return static_cast<Button*>(widget()); }
};
}  // namespace

Button::Button(QWidget* parent) : QAbstractButton(parent) {
    installAccessibleFactory(&ButtonAccessible::factory);
    setFont(systemFont(15));
    keyboard::setReachable(this);
    setCursor(Qt::PointingHandCursor);
    titleColors_.insert(Normal, QColor(255, 255, 255));
    // Pressing and releasing change isDown and with it the current state, so stateChanged
    // refreshes the accessible name and redraws.
    connect(this, &QAbstractButton::pressed, this, [this]() { stateChanged(); });
    connect(this, &QAbstractButton::released, this, [this]() { stateChanged(); });
}

void Button::stateChanged() {
    // A screen reader reads what the button shows now (a countdown's "56S后重试"), not the
    // normal title; a button showing no title keeps the name its screen gave it.
    // A name the screen gave (a count button's "赞 12") is the screen's to keep up to date.
    const QString title = currentTitle();
    // The name is updated only when it is empty or still equals the title last copied in; any
    // other name was set by the screen and is left alone. An empty title also keeps the old name,
    // so a picture-only state doesn't wipe it.
    const bool ownName = accessibleName().isEmpty() || accessibleName() == titleName_;
    if (ownName && !title.isEmpty() && title != accessibleName()) {
        titleName_ = title;
        setAccessibleName(title);
    }
    update();
}

template <typename T>
T Button::lookup(const QHash<int, T>& values) const {
    // A state with no value of its own falls back to the Normal value, and with no Normal value
    // either the result is a default-constructed T. Example: a selected button that is held reads
    // as Highlighted, so with no Highlighted title it shows the Normal title, not the Selected
    // one.
    auto it = values.constFind(currentState());
    if (it != values.constEnd()) return *it;
    return values.value(Normal);
}

void Button::setTitle(const QString& title, State state) {
    titles_.insert(state, title);
    dropShownTitle();
    // Only the Normal title goes into QAbstractButton's text, so that text stays the normal title
    // whatever state is shown.
    if (state == Normal) setText(title);
    updateGeometry();
    stateChanged();
}

void Button::setTitleColor(const QColor& color, State state) {
    titleColors_.insert(state, color);
    update();
}

void Button::setImage(const Image& image, State state) {
    // A picture's file name is no name: the screen names a button that shows only a picture.
    images_.insert(state, image);
    dropShownTitle();
    updateGeometry();
    update();
}

void Button::setBackgroundImage(const Image& image, State state) {
    backgrounds_.insert(state, image);
    update();
}

void Button::setTitleFont(const QFont& font) {
    setFont(font);
    dropShownTitle();
    updateGeometry();
    update();
}

void Button::setMinimumTitleScale(qreal scale) {
    minimumTitleScale_ = std::clamp(scale, 0.1, 1.0);
    dropShownTitle();
    update();
}

QFont Button::shownTitleFont() const {
    return shownTitle().font;
}

const Button::ShownTitle& Button::shownTitle() const {
    // Title and image follow the state (a held or a disabled button may show others), and the
    // room follows the bounds: a button resized while hidden has its resize event only when shown.
    const State state = currentState();
    const QSize bounds = size();
    // The cache hits when the state and size match the last layout. Any other input that changes
    // must call dropShownTitle to force a new search.
    if (shownTitle_ && shownTitle_->state == state && shownTitle_->bounds == bounds)
        return *shownTitle_;
    const QFont own = font();
    const auto keep = [&](const QFont& f, const QSizeF& size) -> const ShownTitle& {
        shownTitle_ = ShownTitle{state, bounds, f, size};
        return *shownTitle_;
    };
    // At scale 1, or with an empty title, the title never shrinks, so the button's own font is
    // kept without testing the fit.
    if (minimumTitleScale_ >= 1 || currentTitle().isEmpty()) return keep(own, titleSize(own));
    const QRectF room(rect());
    const bool hasImage = !currentImage().isNull();
    const auto fits = [&](const QSizeF& ts) {
        QRectF drawn = titleRectFor(ts);
        if (hasImage) drawn |= imageRectFor(ts);
        // Only the horizontal extent of title plus image is tested, with half a unit of slack on
        // each side so that measurement rounding doesn't count as overflow.
        return drawn.left() >= room.left() - 0.5 && drawn.right() <= room.right() + 0.5;
    };
    const QSizeF ownSize = titleSize(own);
    if (fits(ownSize)) return keep(own, ownSize);
    // A step at a time (a pixel, or half a point) from the font's own size down to the floor.
    const bool pixels = own.pixelSize() > 0;
    const qreal full = pixels ? own.pixelSize() : own.pointSizeF();
    const qreal step = pixels ? 1 : 0.5;
    // Example: a 15 pt font at scale 0.5 tries 14.5, 14 and so on down to 8, and if none fits it
    // settles on the 7.5 pt floor, where paintEvent elides whatever still overflows. A 15 px font
    // at the same scale tries 14 to 8 px, and the 7.5 floor rounds to 8 px.
    const qreal floor = full * minimumTitleScale_;
    const auto sized = [&](qreal size) {
        QFont f = own;
        if (pixels)
            f.setPixelSize(std::max(1, int(std::lround(size))));
        else
            f.setPointSizeF(size);
        return f;
    };
    // The loop starts one step below the own size, which has just failed, and stops above the
    // floor. The floor is then sized once below, even when the steps don't land on it exactly.
    for (qreal size = full - step; size > floor; size -= step) {
        const QFont f = sized(size);
        const QSizeF ts = titleSize(f);
        if (fits(ts)) return keep(f, ts);
    }
    const QFont smallest = sized(floor);
    return keep(smallest, titleSize(smallest));
}

void Button::setContentEdgeInsets(const QMarginsF& m) {
    contentInsets_ = m;
    dropShownTitle();
    updateGeometry();
    update();
}

void Button::setImageEdgeInsets(const QMarginsF& m) {
    imageInsets_ = m;
    dropShownTitle();
    update();
}

void Button::setTitleEdgeInsets(const QMarginsF& m) {
    titleInsets_ = m;
    dropShownTitle();
    update();
}

void Button::setSelected(bool selected) {
    // stateChanged runs even when nothing changed, so the name and the drawing are refreshed on
    // every call; the notifications below go out only on a real change.
    const bool changed = selected != selected_;
    selected_ = selected;
    stateChanged();
    if (!changed) return;
    if (reading_ == SelectionReading::Selected) return notifySelectedChanged(this);
    // The Toggle and Choice readings report selection as checked, so their change event carries
    // the checked flag.
    if (!QAccessible::isActive()) return;
    QAccessible::State checked;
    checked.checked = true;
    QAccessibleStateChangeEvent event(this, checked);
    QAccessible::updateAccessibility(&event);
}

void Button::setAvailable(bool available) {
    if (available == available_) return;
    available_ = available;
    // A held button made unavailable is let go. Otherwise it would be read as pressed while
    // unavailable and still be down once it becomes available again.
    if (!available && isDown()) setDown(false);
    stateChanged();
    if (!QAccessible::isActive()) return;
    QAccessible::State changed;
    changed.disabled = true;
    QAccessibleStateChangeEvent event(this, changed);
    QAccessible::updateAccessibility(&event);
}

void Button::setSelectionReading(SelectionReading reading) {
    if (reading == reading_) return;
    reading_ = reading;
    forgetAccessible(this);  // its role changes
}

Button::State Button::currentState() const {
    // The order of these checks sets the precedence: unavailable beats held, and held beats
    // selected. A disabled selected button therefore shows its Disabled values.
    if (!isAvailable()) return Disabled;
    if (isDown()) return Highlighted;
    if (selected_) return Selected;
    return Normal;
}

QString Button::currentTitle() const {
    return lookup(titles_);
}
QColor Button::currentTitleColor() const {
    return lookup(titleColors_);
}
Image Button::currentImage() const {
    return lookup(images_);
}
Image Button::currentBackgroundImage() const {
    return lookup(backgrounds_);
}

QSizeF Button::titleSize() const {
    return titleSize(font());
}

QSizeF Button::titleSize(const QFont& font) const {
    const QString t = currentTitle();
    // An empty title measures zero. titleRectFor treats that as no title, and imageRectFor centres
    // the image alone.
    if (t.isEmpty()) return {0, 0};
    return measureText(t, font, 0, 1);
}

QRectF Button::imageRect() const {
    return imageRectFor(shownTitle().size);
}

QRectF Button::titleRect() const {
    return titleRectFor(shownTitle().size);
}

QRectF Button::imageRectFor(const QSizeF& ts) const {
    const Image img = currentImage();
    if (img.isNull()) return {};
    // The image and the title sit side by side as one group centred in the content rect, image on
    // the left. Example: with content from 0 to 100, an image 20 wide and a title 40 wide, the
    // group is 60 wide, so the image starts at 20 and the title at 40. An image inset of left 4
    // and right 0 moves the image 2 to the right.
    const QRectF content = QRectF(rect()) - contentInsets_;
    const QSizeF is = img.size();
    const qreal total = is.width() + ts.width();
    const qreal x =
        content.center().x() - total / 2 + (imageInsets_.left() - imageInsets_.right()) / 2;
    const qreal y =
        content.center().y() - is.height() / 2 + (imageInsets_.top() - imageInsets_.bottom()) / 2;
    return QRectF(x, y, is.width(), is.height());
}

QRectF Button::titleRectFor(const QSizeF& ts) const {
    if (ts.isEmpty()) return {};
    const QRectF content = QRectF(rect()) - contentInsets_;
    const Image img = currentImage();
    const qreal iw = img.isNull() ? 0 : img.size().width();
    const qreal total = iw + ts.width();
    // This is the same centring as imageRectFor, with the title starting after the image's width;
    // its own insets shift it by half their difference.
    const qreal x =
        content.center().x() - total / 2 + iw + (titleInsets_.left() - titleInsets_.right()) / 2;
    const qreal y =
        content.center().y() - ts.height() / 2 + (titleInsets_.top() - titleInsets_.bottom()) / 2;
    return QRectF(x, y, ts.width(), ts.height());
}

bool Button::pointInside(const QPointF& point) const {
    return QRectF(rect()).contains(point);
}

bool Button::hitButton(const QPoint& pos) const {
    // Only available_ is checked here, because Qt delivers no mouse events to a disabled widget in
    // the first place.
    return available_ && pointInside(pos);
}

// Title and image side by side within the content insets, and never smaller than the background
// image: a button sized to fit shows its whole background.
QSize Button::sizeHint() const {
    // The hint uses the unshrunk font and the current state's image and background, so the button
    // is measured to hold its title in its own font.
    const QSizeF ts = titleSize();
    const Image img = currentImage();
    const QSizeF is = img.isNull() ? QSizeF(0, 0) : img.size();
    const Image background = currentBackgroundImage();
    const QSizeF bs = background.isNull() ? QSizeF(0, 0) : background.size();
    const qreal w = std::max(
        ts.width() + is.width() + contentInsets_.left() + contentInsets_.right(), bs.width());
    const qreal h = std::max(
        std::max(ts.height(), is.height()) + contentInsets_.top() + contentInsets_.bottom(),
        bs.height());
    return QSize(int(std::ceil(w)), int(std::ceil(h)));
}

void Button::changeEvent(QEvent* e) {
    QAbstractButton::changeEvent(e);
    // A font set through setFont rather than setTitleFont also changes the layout, so the cache is
    // dropped here too.
    if (e->type() == QEvent::FontChange) dropShownTitle();
    // Enabling or disabling changes isAvailable and therefore the state shown.
    if (e->type() == QEvent::EnabledChange) stateChanged();
    // On reparenting, the call moves the filter from the old parent to the new one, because it
    // compares the watched parent with parentWidget.
    if (e->type() == QEvent::ParentChange && exceeds_) setTouchAreaMayExceedBounds(true);
}

void Button::keyPressEvent(QKeyEvent* e) {
    // Space presses a focused button; an unavailable one takes it and does nothing.
    if (!available_ && (e->key() == Qt::Key_Space || e->key() == Qt::Key_Select)) {
        e->accept();
        return;
    }
    QAbstractButton::keyPressEvent(e);
}

void Button::setTouchAreaMayExceedBounds(bool exceeds) {
    exceeds_ = exceeds;
    // The watched parent is a QPointer, so a parent already destroyed reads null and no filter
    // removal is tried on it.
    if (watchedParent_ && (!exceeds || watchedParent_ != parentWidget())) {
        watchedParent_->removeEventFilter(this);
        watchedParent_ = nullptr;
    }
    // With no parent, nothing is watched; the ParentChange handling calls this again once there is
    // one.
    if (exceeds && parentWidget() && !watchedParent_) {
        watchedParent_ = parentWidget();
        watchedParent_->installEventFilter(this);
    }
}

bool Button::eventFilter(QObject* watched, QEvent* event) {
    if (watched != watchedParent_ || !exceeds_) return QAbstractButton::eventFilter(watched, event);
    const auto type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease &&
        type != QEvent::MouseMove && type != QEvent::MouseButtonDblClick)
        return false;
    auto* me = static_cast<QMouseEvent*>(event);
    const QPointF local = mapFromParent(me->position());
    if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick) {
        // A press inside the button's geometry already reaches the button directly, so only
        // presses on the parent outside it but within pointInside are taken over. An invisible or
        // unavailable button takes none.
        if (!isVisible() || !isAvailable() || geometry().contains(me->position().toPoint()) ||
            !pointInside(local))
            return false;
        // From here on, the moves and the release that follow also go to the button, up to and
        // including that release.
        redirecting_ = true;
    } else if (!redirecting_) {
        return false;
    }
    if (type == QEvent::MouseButtonRelease) redirecting_ = false;
    // A double click is sent as a press so the button sees a fresh press. The position is in
    // button coordinates, so hitButton accepts it through pointInside.
    QMouseEvent forwarded(type == QEvent::MouseButtonDblClick ? QEvent::MouseButtonPress : type,
                          local, me->scenePosition(), me->globalPosition(), me->button(),
                          me->buttons(), me->modifiers(), me->pointingDevice());
    QCoreApplication::sendEvent(this, &forwarded);
    // Returning true eats the event, so the parent doesn't also act on a touch the button has
    // taken.
    return true;
}

void Button::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const Image bg = currentBackgroundImage();
    // The background is drawn before the opacity is set, so dimming a held button leaves its
    // background untouched.
    if (!bg.isNull()) bg.draw(&p, rect());
    const Image img = currentImage();
    // A button without a highlighted picture of its own dims while it is held.
    const bool dim =
        isDown() && !images_.contains(Highlighted) && !backgrounds_.contains(Highlighted);
    if (dim) p.setOpacity(0.6);
    const ShownTitle title = shownTitle();
    if (!img.isNull()) img.draw(&p, imageRectFor(title.size));
    const QString t = currentTitle();
    if (!t.isEmpty()) {
        const QFont titleFont = title.font;
        QRectF tr = titleRectFor(title.size);
        const QRectF content = QRectF(rect()) - contentInsets_;
        // A title wider than the button ends in "…".
        QString shown = t;
        // Even at the smallest font the title can be wider than the content. It is then cut to the
        // content width with an ellipsis, and its rect spans the content exactly.
        if (tr.width() > content.width() + 0.5) {
            shown = QFontMetricsF(titleFont).elidedText(t, Qt::ElideRight, content.width());
            tr.setLeft(content.left());
            tr.setWidth(content.width());
        }
        p.setPen(currentTitleColor());
        p.setFont(titleFont);
        p.drawText(tr.adjusted(0, 0, 1, 0), Qt::AlignCenter, shown);
    }
}

}  // namespace platform
