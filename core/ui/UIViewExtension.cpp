#include "core/ui/UIViewExtension.h"

#include <QPainter>
#include <QWidget>
#include <algorithm>
#include <cmath>

#include "core/Constant.h"
#include "platform/ui/layout/FollowGeometry.h"

namespace {

constexpr qreal kLineHeight = 0.5;

// The line draws half a point at the bottom of a one-point strip, so on a 2x screen it is one
// device pixel, and never less than one device pixel (a whole point at 1x); it follows its
// parent's size.
class Separator : public QWidget {
public:
    explicit Separator(QWidget* parent) : QWidget(parent) {
        setObjectName(QStringLiteral("separator"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        platform::followGeometry({parent}, this, [this, parent] {
            setGeometry(0, parent->height() - 1, parent->width(), 1);
            raise();
        });
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        // The device's scale as painted now (a picture of the screen may be taken at another).
        const qreal scale = std::max(1.0, std::abs(p.deviceTransform().m22()));
        const qreal line = std::max(kLineHeight, 1.0 / scale);
        p.fillRect(QRectF(0, height() - line, width(), line), Constant::separtorColor());
    }
};

}  // namespace

void UIViewExtension::setY(QWidget* view, double y) {
    view->move(view->x(), qRound(y));
}

double UIViewExtension::getY(const QWidget* view) {
    return view->y();
}

QWidget* UIViewExtension::appendSeparator(QWidget* view) {
    auto* line = new Separator(view);
    line->show();
    return line;
}
