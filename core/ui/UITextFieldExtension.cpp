#include "core/ui/UITextFieldExtension.h"

#include <QWidget>

#include "core/ui/Look.h"
#include "platform/ui/controls/TextField.h"

namespace {
constexpr int kPaddingHeightPt = 20;
}  // namespace

void UITextFieldExtension::addPadding(platform::TextField* field) {
    auto* padding = new QWidget();
    padding->setObjectName(QStringLiteral("padding"));
    // The text starts a small gap in; the height is any, the field centres its left view.
    padding->resize(look::kSmallGapPt, kPaddingHeightPt);
    padding->setAttribute(Qt::WA_TransparentForMouseEvents);
    field->setLeftView(padding);
}
