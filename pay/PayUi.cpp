#include "pay/PayUi.h"

#include "core/Constant.h"
#include "core/ui/Look.h"
#include "platform/ui/controls/Label.h"

namespace pay::ui {

platform::Label* blueButtonLabel(const QString& text, QWidget* parent) {
    auto* l = look::label(text, look::kStandardFontPt, Qt::white, parent);
    l->setAlignment(Qt::AlignHCenter);
    l->setAttribute(Qt::WA_StyledBackground, true);
    const QColor blue = Constant::themeColor();
    l->setStyleSheet(QStringLiteral("background-color: rgb(%1, %2, %3); border-radius: 10px;")
                         .arg(blue.red())
                         .arg(blue.green())
                         .arg(blue.blue()));
    return l;
}

}  // namespace pay::ui
