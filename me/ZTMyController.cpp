#include "me/ZTMyController.h"

#include <QVBoxLayout>

#include "core/Constant.h"
#include "platform/ui/Label.h"

ZTMyController::ZTMyController(QObject* parent)
    : platform::ViewController(parent), userModel_(Constant::globalAccount()) {}

void ZTMyController::viewDidLoad() {
    platform::ViewController::viewDidLoad();
    auto* label = new platform::Label(title(), view());
    label->setObjectName(QStringLiteral("placeholderTitle"));
    label->setAlignment(Qt::AlignHCenter);
    auto* layout = new QVBoxLayout(view());
    layout->addWidget(label, 0, Qt::AlignCenter);
    connect(this, &platform::ViewController::titleChanged, label, &platform::Label::setText);
}
