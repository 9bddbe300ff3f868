/*
 * Measures Square text in one fixed 15 pt size: exact heights through platform::sizeWithWidth, and
 * guesses from length alone through platform::estimateTextHeight.
 */
#include "core/model/ZTSquareText.h"

#include "platform/ui/controls/TextMeasure.h"

namespace zt_square {

namespace {
constexpr double kFontPt = 15;
}

float textHeight(const QString& text, double width) {
    if (text.isEmpty()) return 0;
    return float(platform::sizeWithWidth(text, width, kFontPt).height());
}

float estimatedTextHeight(qsizetype length, double width) {
    return float(platform::estimateTextHeight(length, width, kFontPt));
}

}  // namespace zt_square
