#pragma once

#include <QString>

class QColor;
class QWidget;

// Look and small pieces the Me screens share.
namespace me {

// Between the blocks of a page and above the first one.
constexpr int kGroupSpacing = 15;
// A row of the menus: 44 high, its arrow 15 in from the right.
constexpr int kRowHeight = 44;
constexpr int kRowTrailing = 15;

// The grey behind the white blocks of every Me page (RGB 241, 241, 241).
QColor pageBackgroundColor();
// A white block of a fixed height.
QWidget* whiteBlock(int height, QWidget* parent);
// A white row of the menus: the icon 10 in from the left, the title (system font 15) 20 right
// of the icon's left edge, the arrow "sanj" on the right; all centred vertically.
QWidget* menuRow(const QString& iconName, const QString& title, QWidget* parent);

}  // namespace me
