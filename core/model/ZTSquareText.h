#pragma once

#include <QString>

// The one text rule of the Square's row heights: the height of the text in the 15 pt system
// font within `width`, lines broken at the width, not rounded; an absent or empty text is 0.
namespace zt_square {
float textHeight(const QString& text, double width);
// A guess at textHeight from the text's length alone, for a row out of sight: next to no cost.
float estimatedTextHeight(qsizetype length, double width);
}  // namespace zt_square
