#pragma once

#include <QString>
#include <functional>

class QBoxLayout;
class QColor;
class QLineEdit;
class QObject;
class QWidget;

class ZTInputTextField;

namespace platform {
class ScrollView;
}

// Small pieces the account screens share.
namespace account {

// Ends editing in the view: a focused field inside it gives up the focus (the keyboard closes).
void endEditing(QWidget* view);
// Calls fn (while context lives) when the view's own background is tapped, not a control on it.
void onBackgroundTap(QWidget* view, const QObject* context, std::function<void()> fn);
// An input of the sign-in and sign-up forms: system font of 15 points, the text 5 points in from
// the left, the rounded white input picture behind it.
ZTInputTextField* formField(const QString& placeholder, QWidget* parent);
// A field of the change screens: white, corners rounded by 5 points, the text 5 points in.
ZTInputTextField* roundedField(const QString& placeholder, QWidget* parent);
// The phone's number pad: only a hint on a desktop keyboard.
void useNumberPad(QLineEdit* field);
// The screen's content as a scroll view over the whole view, its content as tall as the view
// (the forms fit the screen; the content moves only with a drag). Lay the form out in its
// contentView().
platform::ScrollView* rootScrollView(QWidget* view);
// The platform's own grey (white level 0.5), for the hints under the sign-up titles.
QColor platformGrayColor();
// The page background of the account screens.
void setBackgroundColor(QWidget* view, const QColor& color);
// Adds a widget of fixed height to a column, `sides` points in from both edges.
void addRow(QBoxLayout* column, QWidget* widget, int height, int sides);
// Adds a widget at its own size, `left` points in from the left edge.
void addLeft(QBoxLayout* column, QWidget* widget, int left);
// Adds a widget at its own size, centred horizontally.
void addCentred(QBoxLayout* column, QWidget* widget);

}  // namespace account
