#pragma once

#include <QString>

#include "core/ui/Look.h"

class QWidget;

namespace platform {
class Button;
}

// The pieces the Me screens share (the look every screen shares: core/ui/Look.h). The page grey
// behind their white blocks is Constant::darkGrayColor().
namespace me {

// Between the blocks of a page and above the first one.
inline constexpr int kGroupSpacingPt = look::kInsetPt;
// The section bands of the profile and the education form.
inline constexpr int kSectionHeightPt = 35;
// A row's right-hand view stands this far in from the row's right edge.
inline constexpr int kRightViewTrailingPt = 30;
// Above the "确定" of the sheets that slide up (the dimming shows through).
inline constexpr int kConfirmGapPt = look::kNarrowInsetPt;

// The "确定" of a sheet: the theme blue on white.
platform::Button* confirmButton(QWidget* parent);
// A white block of a fixed height.
QWidget* whiteBlock(int height, QWidget* parent);
// A white row of the menus, a row high: the icon 10 in from the left, the title (the title
// font) 20 right of the icon's left edge, the arrow "sanj" 15 in from the right; all centred
// vertically.
QWidget* menuRow(const QString& iconName, const QString& title, QWidget* parent);

}  // namespace me
