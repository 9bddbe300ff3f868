#include "life/ZTLifeController.h"

#include <QVBoxLayout>

#include "platform/ui/Label.h"

ZTLifeController::ZTLifeController(QObject* parent) : platform::ViewController(parent) {}

void ZTLifeController::viewDidLoad() {
    platform::ViewController::viewDidLoad();
    auto* label = new platform::Label(title(), view());
    label->setObjectName(QStringLiteral("placeholderTitle"));
    label->setAlignment(Qt::AlignHCenter);
    auto* layout = new QVBoxLayout(view());
    layout->addWidget(label, 0, Qt::AlignCenter);
    connect(this, &platform::ViewController::titleChanged, label, &platform::Label::setText);
}
