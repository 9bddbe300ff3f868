#pragma once

#include <QColor>

// Colours from 0-255 components.
struct UIColorExtension {
    // Each of red, green and blue divided by 255.0; alpha (0-1) used as given.
    static QColor colorWithRGB(double r, double g, double b, double alpha = 1.0);
};
