#include "platform/ui/controls/PageControl.h"

#include <QAccessibleWidget>
#include <QPainter>

#include "platform/ui/controls/Accessible.h"

namespace platform {
namespace {
constexpr qreal kDot = 7;
constexpr qreal kPitch = 16;

// The dots read as what they show, the page and the count, whenever a screen reader asks. The name
// is not set on the widget: a carousel turns its page every few seconds by itself, and each
// renaming would reach the screen reader as an event to speak.
class PageControlAccessible : public QAccessibleWidget {
public:
    explicit PageControlAccessible(PageControl* dots) : QAccessibleWidget(dots) {}

    QString text(QAccessible::Text t) const override {
        if (t != QAccessible::Name) return QAccessibleWidget::text(t);
        auto* dots = static_cast<PageControl*>(widget());
        return QStringLiteral("%1/%2").arg(dots->currentPage() + 1).arg(dots->numberOfPages());
    }

    static QAccessibleInterface* factory(const QString&, QObject* object) {
        auto* dots = qobject_cast<PageControl*>(object);
        return dots ? new PageControlAccessible(dots) : nullptr;
    }
};
}  // namespace

PageControl::PageControl(QWidget* parent) : QWidget(parent) {
    installAccessibleFactory(&PageControlAccessible::factory);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

qreal PageControl::widthForNumberOfPages(int pages) {
    return pages <= 0 ? 0 : (pages - 1) * kPitch + kDot;
}

void PageControl::setNumberOfPages(int pages) {
    pages_ = std::max(0, pages);
    setCurrentPage(current_);
}

void PageControl::setCurrentPage(int page) {
    current_ = std::clamp(page, 0, std::max(0, pages_ - 1));
    update();
}

void PageControl::setPageIndicatorColor(const QColor& c) {
    color_ = c;
    update();
}

void PageControl::setCurrentPageIndicatorColor(const QColor& c) {
    currentColor_ = c;
    update();
}

void PageControl::paintEvent(QPaintEvent*) {
    if (pages_ <= 0) return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    qreal x = (width() - widthForNumberOfPages(pages_)) / 2;
    const qreal y = (height() - kDot) / 2;
    for (int i = 0; i < pages_; ++i) {
        p.setBrush(i == current_ ? currentColor_ : color_);
        p.drawEllipse(QRectF(x + i * kPitch, y, kDot, kDot));
    }
}

}  // namespace platform
