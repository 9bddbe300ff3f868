#pragma once

#include <QObject>
#include <QString>
#include <functional>

#include "platform/ui/controls/BarButtonItem.h"

struct UIBarButtonItemThemeButton {
    // A plain text item of the navigation bar, tinted white, that runs `action` while `target`
    // lives (the back and submit items of the application's bars).
    static platform::BarButtonItem* themeButtonWith(const QString& title, const QObject* target,
                                                    std::function<void()> action);
};
