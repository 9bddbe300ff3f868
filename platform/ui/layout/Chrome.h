#pragma once

#include <QColor>

// The look of the platform's own chrome (bars, alerts, pickers), named once. Screens of the
// application have their own look module; these are the platform's defaults under it.
namespace platform::chrome {

// The light grey of an unstyled navigation bar, tab bar and alert.
inline QColor barColor() {
    return QColor(248, 248, 248);
}
// The hairline under a navigation bar and over a tab bar.
inline QColor hairlineColor() {
    return QColor(0, 0, 0, 77);
}

}  // namespace platform::chrome
