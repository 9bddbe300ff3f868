#include "pay/PayUi.h"

#include <QPalette>

#include "platform/ui/Font.h"
#include "platform/ui/Label.h"

namespace pay::ui {

void fill(QWidget* view, const QColor& color) {
    view->setAutoFillBackground(true);
    QPalette palette = view->palette();
    palette.setColor(QPalette::Window, color);
    view->setPalette(palette);
}

platform::Label* label(const QString& text, int size, QWidget* parent, const QColor& color) {
    auto* l = new platform::Label(text, parent);
    l->setFont(platform::systemFont(size));
    l->setTextColor(color);
    l->resize(l->sizeHint());
    return l;
}

platform::Label* blueButtonLabel(const QString& text, QWidget* parent) {
    auto* l = label(text, 17, parent, Qt::white);
    l->setAlignment(Qt::AlignHCenter);
    l->setAttribute(Qt::WA_StyledBackground, true);
    l->setStyleSheet(QStringLiteral("background-color: rgb(%1, %2, %3); border-radius: 10px;")
                         .arg(kBlue.red())
                         .arg(kBlue.green())
                         .arg(kBlue.blue()));
    return l;
}

}  // namespace pay::ui
