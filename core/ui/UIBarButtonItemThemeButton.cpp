/*
 * Builds a new white-tinted text item for the navigation bar on each call and hands it to the
 * caller, which keeps it.
 */
#include "core/ui/UIBarButtonItemThemeButton.h"

platform::BarButtonItem* UIBarButtonItemThemeButton::themeButtonWith(const QString& title,
                                                                     const QObject* target,
                                                                     std::function<void()> action) {
    auto* item = new platform::BarButtonItem(title);
    item->setTintColor(Qt::white);
    item->setAction(target, std::move(action));
    return item;
}
