#pragma once

#include <QString>
#include <functional>

#include "core/ui/Look.h"
#include "platform/ui/layout/Column.h"

class QColor;
class QSize;
class QLineEdit;
class QObject;
class QWidget;

class ZTInputTextField;

namespace platform {
class ImageView;
class Label;
class ScrollView;
}  // namespace platform

// Small pieces the account screens share.
namespace account {

// --- the metrics of the account forms (the rows: core/ui/Look.h) ------------------------------
// Sign-in and password recovery: rows 20 points in.
inline constexpr platform::ColumnMetrics kSignInForm{look::kWideInsetPt, look::kRowHeightPt};
// The sign-up steps: rows at the default leading.
inline constexpr platform::ColumnMetrics kSignUpForm{look::kNarrowInsetPt, look::kRowHeightPt};
// The change screens: labels and fields 15 points in.
inline constexpr platform::ColumnMetrics kChangeForm{look::kInsetPt, look::kRowHeightPt};
// Above the first row of a form.
inline constexpr int kTopGapPt = look::kWideInsetPt;
// Between the fields of the sign-in and recovery forms.
inline constexpr int kFieldGapPt = look::kWideInsetPt;
// Above a form's main button.
inline constexpr int kButtonGapPt = 25;
// Between the rows of a sign-up step.
inline constexpr int kStepGapPt = look::kNarrowInsetPt;
// Between a change screen's label and its field.
inline constexpr int kLabelGapPt = look::kSmallGapPt;

// The sign-in and recovery forms: under the top gap two rows a field gap apart, then the form's
// button. Returns the column, for what follows the button.
platform::Column signInForm(QWidget* parent, QWidget* first, QWidget* second, QWidget* button);

// --- the sign-up steps ------------------------------------------------------------------------
// The gaps of a step's head (title, hint, picture).
struct StepHead {
    int top = kTopGapPt;
    int hintGap = kStepGapPt;
    int pictureGap = kStepGapPt;
};
// The last two steps leave more room above their picture.
inline constexpr int kLastStepsPictureGapPt = 25;
inline constexpr StepHead kLastStepsHead{kTopGapPt, kStepGapPt, kLastStepsPictureGapPt};
// Starts a step's form: its title, the hint under it and its picture (an image by name), centred.
// Returns the picture.
platform::ImageView* addStepHead(platform::Column& column, QWidget* title, QWidget* hint,
                                 const QString& picture, StepHead gaps = {});
// The title and hint of the first two steps: heading and fine print, the hint in the platform's
// grey.
platform::Label* plainStepTitle(const QString& text, QWidget* parent);
platform::Label* plainStepHint(const QString& text, QWidget* parent);

// Ends editing in the view: a focused field inside it gives up the focus (the keyboard closes).
void endEditing(QWidget* view);
// Calls fn (while context lives) when the view's own background is tapped, not a control on it.
void onBackgroundTap(QWidget* view, const QObject* context, std::function<void()> fn);
// An input of the sign-in and sign-up forms: the title font, the text 5 points in from
// the left, the rounded white input picture behind it.
ZTInputTextField* formField(const QString& placeholder, QWidget* parent);
// A field of the change screens: white, corners rounded by 5 points, the text 5 points in.
ZTInputTextField* roundedField(const QString& placeholder, QWidget* parent);
// A label of the change screens: the system font of `points`, at a fixed size.
platform::Label* changeLabel(const QString& text, int points, QSize size, QWidget* parent);
// A change screen's label with its field under it, kLabelGapPt above each.
platform::Column& addLabelledField(platform::Column& column, QWidget* label, QWidget* field);
// The phone's number pad: only a hint on a desktop keyboard.
void useNumberPad(QLineEdit* field);
// The screen's content as a scroll view over the whole view, its content as tall as the view
// (the forms fit the screen; the content moves only with a drag). Lay the form out in its
// contentView().
platform::ScrollView* rootScrollView(QWidget* view);

}  // namespace account
