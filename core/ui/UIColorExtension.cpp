/*
 * Builds colours from 0-255 components, clamping every scaled value into 0-1.
 */
#include "core/ui/UIColorExtension.h"

#include <algorithm>

QColor UIColorExtension::colorWithRGB(double r, double g, double b, double alpha) {
    // Out-of-range input is clamped rather than wrapped: r = 300 gives 1.0 and r = -5 gives 0.
    auto unit = [](double v) { return std::clamp(v, 0.0, 1.0); };
    return QColor::fromRgbF(float(unit(r / 255.0)), float(unit(g / 255.0)), float(unit(b / 255.0)),
                            float(unit(alpha)));
}
