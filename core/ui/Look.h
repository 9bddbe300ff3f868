#pragma once

#include <QColor>
#include <QString>

#include "core/Constant.h"
#include "platform/ui/layout/ViewAdditions.h"

class QWidget;

namespace platform {
class Label;
}

// The look every screen shares, named once. A screen names here what two screens share and keeps
// in its own file (with the unit in the name, e.g. kAvatarSidePt) what only it uses.
//
// The colours and sizes Constant already names stay there and are used from there:
// Constant::themeColor() (the blue), Constant::grayBackgroundColor() (RGB 237, the account
// forms and WiFi pages), Constant::grayColor() (RGB 237, the feed and home),
// Constant::darkGrayColor() (RGB 241, the page grey behind the white blocks of the Me and payment
// pages), Constant::lightGrayColor() (RGB 117), Constant::lightBlackColor() (RGB 51),
// Constant::separtorColor() (RGB 228), Constant::defaultLeading() and defaultTraling() (10).
namespace look {

// --- colours --------------------------------------------------------------------------------
// Texts beside or under a title: values, section titles, sources, dates (RGB 102, 102, 102).
QColor secondaryTextColor();
// Hints and prompts, the quietest texts (RGB 153, 153, 153).
QColor hintTextColor();
// The platform's own grey (white level 0.5): the hints under the sign-up titles, the progress
// display's background.
QColor platformGrayColor();

// --- font sizes, in points (platform::systemFont) --------------------------------------------
inline constexpr int kHeadingFontPt = 18;   // a form's heading
inline constexpr int kStandardFontPt = 17;  // the platform's label text: a name heading a row
inline constexpr int kLabelFontPt = 16;     // the profile rows' titles, the change screens' labels
inline constexpr int kTitleFontPt = 15;     // row titles, fields, text buttons, text to edit
inline constexpr int kBodyFontPt = 14;      // values, section titles, hint lines
inline constexpr int kSubtitleFontPt = 13;  // a name's second line
inline constexpr int kCaptionFontPt = 12;   // subtitles, dates, small print under a title
inline constexpr int kFootnoteFontPt = 11;
inline constexpr int kFinePrintFontPt = 10;

// --- row heights, in points -------------------------------------------------------------------
// A row of a form, a menu or a list of settings; fields and main buttons.
inline constexpr int kRowHeightPt = 44;

// --- insets and gaps, in points ---------------------------------------------------------------
inline constexpr int kSmallGapPt = 5;  // a label to what it labels, the lines of a block
inline constexpr int kNarrowInsetPt = int(Constant::defaultLeading());  // 10
inline constexpr int kInsetPt = 15;      // rows' texts from the sides, blocks from each other
inline constexpr int kWideInsetPt = 20;  // forms' sides, the gap above a form

// --- the separator ----------------------------------------------------------------------------
// The line between rows: one point high (UIViewExtension::appendSeparator draws the thin one).
inline constexpr int kSeparatorPt = 1;

// A separator strip in `color`: kSeparatorPt high, for a column (platform::Column::block) or
// a view that places it.
QWidget* separator(QWidget* parent, const QColor& color = Constant::separtorColor());
// A separator kept along the bottom edge of `view`, `leftInsetPt` in from its left edge to its
// right edge, above the view's other children, as the view resizes. Returns the line.
QWidget* addBottomSeparator(QWidget* view, int leftInsetPt = 0,
                            const QColor& color = Constant::separtorColor());

// --- helpers ----------------------------------------------------------------------------------
// Fills a view's own background: the one function every screen uses for it.
using platform::setBackgroundColor;
// A label in the system font of `fontPt` points and `color`.
platform::Label* label(const QString& text, int fontPt, const QColor& color, QWidget* parent);
platform::Label* label(const QString& text, int fontPt, QWidget* parent);

}  // namespace look
