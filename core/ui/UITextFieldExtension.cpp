#include "core/ui/UITextFieldExtension.h"

#include <QWidget>

#include "platform/ui/TextField.h"

void UITextFieldExtension::addPadding(platform::TextField* field) {
    auto* padding = new QWidget();
    padding->setObjectName(QStringLiteral("padding"));
    padding->resize(5, 20);
    padding->setAttribute(Qt::WA_TransparentForMouseEvents);
    field->setLeftView(padding);
}
