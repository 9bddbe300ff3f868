#include "core/model/ZTSquareText.h"

#include "platform/ui/TextMeasure.h"

namespace zt_square {

float textHeight(const QString& text, double width) {
    if (text.isEmpty()) return 0;
    return float(platform::sizeWithWidth(text, width, 15).height());
}

}  // namespace zt_square
