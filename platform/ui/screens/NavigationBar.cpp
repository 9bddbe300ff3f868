/*
 * Draws a strip as tall as the status bar plus kBarHeight, holding a back or left item, a centred
 * elided title and a right item taken from a NavigationItem. setItem connects the item's changed
 * signal to rebuild. rebuild discards the old buttons and makes new ones: each is either the
 * item's custom view or a BarButton that triggers the item, plus a back button that emits
 * backTapped. layoutContent places them on every resize and status-bar change. pressReturn and
 * pressEscape let keyboard navigation press the right item or the back/left item. The shared
 * appearance supplies tint, title colour and background.
 */
#include "platform/ui/screens/NavigationBar.h"

#include <QAbstractButton>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include "platform/ui/controls/BarButtonItem.h"
#include "platform/ui/controls/Font.h"
#include "platform/ui/controls/KeyboardFocus.h"
#include "platform/ui/layout/Chrome.h"
#include "platform/ui/screens/Application.h"

namespace platform {
namespace {
// Marks an item's own widget so rebuild hides it without deleting it.
const char* const kCustomViewProperty = "zt_bar_custom_view";
}  // namespace
namespace {

// A text or image button of the bar, drawn in the tint colour; dimmed while pressed.
class BarButton : public QAbstractButton {
public:
    BarButton(const QString& text, const Image& image, QColor tint, bool chevron, QWidget* parent)
        : QAbstractButton(parent), image_(image), tint_(tint), chevron_(chevron) {
        // Read by its text; a picture's file name is no name (a picture-only item shows a
        // widget of its own, named by its screen).
        setText(text);
        setCursor(Qt::PointingHandCursor);
        keyboard::setReachable(this);
        setFont(systemFont(16));
        resize(sizeHint());
    }
    QSize sizeHint() const override {
        // With a chevron and 40-point text: 16 + 13 + 40 = 69. The width is never below 44, and
        // the height excludes the status bar.
        int w = 16;  // 8 points of padding on each side
        if (chevron_) w += 13;
        if (!image_.isNull()) w += int(std::ceil(image_.size().width()));
        if (!text().isEmpty()) w += int(std::ceil(QFontMetricsF(font()).horizontalAdvance(text())));
        return QSize(qMax(w, 44), NavigationBar::kBarHeight);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QColor c = tint_;
        if (isDown()) c.setAlphaF(0.3);
        // Applied after the pressed alpha, so a disabled button shows 0.35 even while down.
        if (!isEnabled()) c.setAlphaF(0.35);
        // x advances past the padding (8), the chevron (15) and the image (its width + 4) before
        // the text is drawn.
        qreal x = 8;
        const qreal cy = height() / 2.0;
        if (chevron_) {
            QPainterPath path;
            path.moveTo(x + 10, cy - 10);
            path.lineTo(x, cy);
            path.lineTo(x + 10, cy + 10);
            p.setPen(QPen(c, 2.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            p.drawPath(path);
            x += 15;
        }
        if (!image_.isNull()) {
            const QSizeF s = image_.size();
            QRectF r(x, cy - s.height() / 2, s.width(), s.height());
            // The image is not drawn in c, so pressing dims it through opacity instead.
            if (isDown()) p.setOpacity(0.3);
            image_.draw(&p, r);
            p.setOpacity(1);
            x += s.width() + 4;
        }
        if (!text().isEmpty()) {
            p.setPen(c);
            p.setFont(font());
            p.drawText(QRectF(x, 0, width() - x, height()), Qt::AlignLeft | Qt::AlignVCenter,
                       text());
        }
    }
    // A double tap is one tap: its second half would reach the back button of the screen the
    // first half uncovered (a pop is immediate) and go back twice, or send a form twice.
    void mouseDoubleClickEvent(QMouseEvent* e) override { e->accept(); }

private:
    Image image_;
    QColor tint_;
    bool chevron_;
};

}  // namespace

NavigationBar::Appearance& NavigationBar::appearance() {
    // One appearance is shared by every bar. It is read at rebuild and paint time, so changes
    // reach a bar at its next rebuild or paint.
    static Appearance a;
    return a;
}

NavigationBar::NavigationBar(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("navigationBar"));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    title_ = new QLabel(this);
    title_->setObjectName(QStringLiteral("navigationTitle"));
    title_->setTextFormat(Qt::PlainText);
    title_->setAlignment(Qt::AlignCenter);
    title_->setFont(boldSystemFont(17));
    // A new status-bar height changes sizeHint, so the fixed height is reset and the content is
    // laid out again.
    connect(&Application::shared(), &Application::statusBarChanged, this, [this]() {
        updateGeometry();
        setFixedHeight(sizeHint().height());
        layoutContent();
    });
    setFixedHeight(sizeHint().height());
    answerFor(this);
}

namespace {
// Only a visible, enabled widget is pressed, and press's result becomes the answer.
bool pressIfUsable(QWidget* w) {
    return w && w->isVisible() && w->isEnabled() && keyboard::press(w);
}
}  // namespace

// The right item submits an editor (a button only: a custom right view is no submit).
bool NavigationBar::pressReturn() {
    // qobject_cast of a null or custom right_ gives null, so Return falls through.
    return qobject_cast<QAbstractButton*>(right_) && pressIfUsable(right_);
}

// The back button, else the left item: a button taps, a custom view runs its default action.
bool NavigationBar::pressEscape() {
    // rebuild makes back_ only when there is no left item, so at most one of the two is tried with
    // effect.
    return pressIfUsable(back_) || pressIfUsable(left_);
}

QSize NavigationBar::sizeHint() const {
    return QSize(375, kBarHeight + Application::shared().statusBarHeight());
}

void NavigationBar::setItem(NavigationItem* item, const QString& fallbackTitle,
                            const QString& backTitle) {
    // Without this, an earlier item's changes would still rebuild the bar for the new one.
    if (item_) disconnect(item_, nullptr, this, nullptr);
    item_ = item;
    fallbackTitle_ = fallbackTitle;
    backTitle_ = backTitle;
    if (item_) connect(item_, &NavigationItem::changed, this, &NavigationBar::rebuild);
    rebuild();
}

QString NavigationBar::titleText() const {
    return title_->accessibleName();
}

QWidget* NavigationBar::makeItemButton(BarButtonItem* item) {
    // The custom view is reparented into the bar and marked, so that later rebuilds give it back
    // untouched.
    if (QWidget* own = item->customView()) {
        own->setProperty(kCustomViewProperty, true);
        own->setParent(this);
        own->show();
        return own;
    }
    QColor tint = item->tintColor().isValid() ? item->tintColor() : appearance().tintColor;
    auto* b = new BarButton(item->title(), item->image(), tint, false, this);
    b->setEnabled(item->isEnabled());
    // If the item is destroyed while its button remains, a click then does nothing.
    QPointer<BarButtonItem> guard(item);
    connect(b, &QAbstractButton::clicked, this, [guard]() {
        if (guard) guard->trigger();
    });
    b->show();
    return b;
}

void NavigationBar::rebuild() {
    // Old widgets are hidden at once but deleted later, because rebuild can run inside one of
    // these buttons' own clicked handler (trigger may change the item).
    for (QWidget** w : {&back_, &left_, &right_}) {
        if (*w) {
            (*w)->hide();
            // An item's own widget stays with its item.
            if (!(*w)->property(kCustomViewProperty).toBool()) (*w)->deleteLater();
            *w = nullptr;
        }
    }
    QString title = fallbackTitle_;
    if (item_) {
        // A null title means unset. An empty but non-null title overrides the fallback and shows
        // no title.
        if (!item_->title().isNull()) title = item_->title();
        if (item_->leftBarButtonItem()) left_ = makeItemButton(item_->leftBarButtonItem());
        if (item_->rightBarButtonItem()) right_ = makeItemButton(item_->rightBarButtonItem());
    }
    const bool hidesBack = item_ && item_->hidesBackButton();
    // A non-null but empty backTitle still gives a chevron-only back button.
    if (!left_ && !hidesBack && !backTitle_.isNull()) {
        auto* b = new BarButton(backTitle_, Image(), appearance().tintColor, true, this);
        b->setObjectName(QStringLiteral("navigationBackButton"));
        b->setAccessibleName(QStringLiteral("返回"));
        connect(b, &QAbstractButton::clicked, this, &NavigationBar::backTapped);
        b->show();
        back_ = b;
    }
    // The full title lives in accessibleName (what titleText returns); the label shows the elided
    // text set in layoutContent.
    title_->setAccessibleName(title);
    QPalette pal = title_->palette();
    pal.setColor(QPalette::WindowText, appearance().titleColor);
    title_->setPalette(pal);
    layoutContent();
    update();
}

void NavigationBar::layoutContent() {
    // Content sits in the bottom kBarHeight points, below the status-bar area.
    const int top = height() - kBarHeight;
    int leftEdge = 0, rightEdge = width();
    if (QWidget* l = left_ ? left_ : back_) {
        l->setGeometry(0, top, l->sizeHint().width(), kBarHeight);
        leftEdge = l->geometry().right() + 1;
    }
    if (right_) {
        const int w = right_->sizeHint().width();
        right_->setGeometry(width() - w, top, w, kBarHeight);
        rightEdge = width() - w;
    }
    // The title stays centred on the bar, as wide as the items on both sides allow.
    const int side = qMax(leftEdge, width() - rightEdge);
    // When the items take more than half the bar, the title gets zero width.
    const int titleWidth = qMax(0, width() - 2 * side);
    title_->setGeometry(side, top, titleWidth, kBarHeight);
    const QString full = title_->accessibleName();
    title_->setText(QFontMetrics(title_->font()).elidedText(full, Qt::ElideRight, titleWidth));
}

void NavigationBar::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    layoutContent();
}

void NavigationBar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const Appearance& a = appearance();
    // A background image replaces both the bar colour and the bottom hairline.
    if (!a.backgroundImage.isNull()) {
        a.backgroundImage.draw(&p, rect());
    } else {
        p.fillRect(rect(), chrome::barColor());
        p.fillRect(QRectF(0, height() - 0.5, width(), 0.5), chrome::hairlineColor());
    }
}

}  // namespace platform
