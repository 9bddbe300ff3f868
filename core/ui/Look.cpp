/*
 * Builds the app's shared look: fixed text colors, one-line separators and system-font labels.
 * addBottomSeparator places a separator that follows its view's geometry, and the colored label
 * overload builds on the plain one.
 */
#include "core/ui/Look.h"

#include <QWidget>

#include "platform/ui/controls/Font.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/layout/FollowGeometry.h"

namespace look {

QColor secondaryTextColor() {
    return QColor(102, 102, 102);
}

QColor hintTextColor() {
    return QColor(153, 153, 153);
}

QColor platformGrayColor() {
    return QColor::fromRgbF(0.5, 0.5, 0.5);
}

QWidget* separator(QWidget* parent, const QColor& color) {
    auto* line = new QWidget(parent);
    line->setObjectName(QStringLiteral("separator"));
    line->setFixedHeight(kSeparatorPt);
    setBackgroundColor(line, color);
    return line;
}

QWidget* addBottomSeparator(QWidget* view, int leftInsetPt, const QColor& color) {
    QWidget* line = separator(view, color);
    // The line lies over the view, so it must let touches through to what is beneath.
    line->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Runs whenever the view's geometry changes: the line spans the bottom edge from the left
    // inset to the right edge.
    platform::followGeometry({view}, line, [view, line, leftInsetPt] {
        line->setGeometry(leftInsetPt, view->height() - kSeparatorPt, view->width() - leftInsetPt,
                          kSeparatorPt);
        // Raised on each update so it stays above the view's other children.
        line->raise();
    });
    line->show();
    return line;
}

platform::Label* label(const QString& text, int fontPt, const QColor& color, QWidget* parent) {
    platform::Label* l = label(text, fontPt, parent);
    l->setTextColor(color);
    return l;
}

platform::Label* label(const QString& text, int fontPt, QWidget* parent) {
    auto* l = new platform::Label(text, parent);
    l->setFont(platform::systemFont(fontPt));
    return l;
}

}  // namespace look
