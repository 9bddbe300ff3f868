#include "square/ZTSqaureController.h"

#include <QVBoxLayout>

#include "platform/ui/Label.h"
#include "platform/ui/TabBarController.h"

ZTSqaureController::ZTSqaureController(QObject* parent) : platform::ViewController(parent) {}

void ZTSqaureController::viewDidLoad() {
    platform::ViewController::viewDidLoad();
    auto* label = new platform::Label(title(), view());
    label->setObjectName(QStringLiteral("placeholderTitle"));
    label->setAlignment(Qt::AlignHCenter);
    auto* layout = new QVBoxLayout(view());
    layout->addWidget(label, 0, Qt::AlignCenter);
    connect(this, &platform::ViewController::titleChanged, label, &platform::Label::setText);
}

void ZTSqaureController::viewDidAppear(bool animated) {
    platform::ViewController::viewDidAppear(animated);
    if (auto* tabs = tabBarController()) tabs->setTabBarHidden(false, true);
}
