#pragma once

#include <QtGlobal>

class QLayout;
class QVBoxLayout;
class QWidget;

namespace platform {

// The numbers a feature's forms share, named once where the feature defines its metrics.
struct ColumnMetrics {
    int sides = 20;      // full-width rows (and left-aligned widgets) stand this far in
    int rowHeight = 44;  // the height of fields and buttons
};

// A form laid out top to bottom: full-width rows of a fixed height, widgets at their own size
// (left-aligned or centred), a pair at the two edges, fixed gaps, and the rest of the height
// left empty at the end. It becomes the layout of `parent` (which has none yet), with no
// margins or spacing of its own: every distance is a gap or a metric.
//
//     platform::Column(content, kSignInForm)
//         .gap(kTopGap).row(phoneField).gap(kFieldGap).row(passwordField)
//         .gap(kButtonGap).row(loginButton).end();
class Column {
public:
    explicit Column(QWidget* parent, ColumnMetrics metrics = {});

    Column& gap(int points);
    // Full width less metrics.sides on both edges, metrics.rowHeight (or `height`) tall.
    Column& row(QWidget* widget);
    Column& row(QWidget* widget, int height);
    // A row the caller lays out itself, metrics.sides in from both edges.
    Column& row(QLayout* layout);
    // Full width less metrics.sides on both edges, at its own height (a text that wraps).
    Column& wide(QWidget* widget);
    // Edge to edge (no side insets): at its own height, or `height` tall (a panel, a band).
    Column& block(QWidget* widget);
    Column& block(QWidget* widget, int height);
    // Two side by side, metrics.sides in: `wide` takes the width left, `fixed` keeps its own
    // size, `gap` points apart (a field and its button).
    Column& beside(QWidget* wide, QWidget* fixed, int gap);
    // Edge to edge, taking whatever height the column leaves; in place of end().
    void fill(QWidget* widget);
    // At its own size, metrics.sides in from the left.
    Column& left(QWidget* widget);
    // At its own size, centred.
    Column& centred(QWidget* widget);
    // Each at its own size, one at each edge (metrics.sides in); either may be null.
    Column& ends(QWidget* left, QWidget* right);
    // Whatever height is left stays empty here, between two rows (a button kept at the bottom);
    // such a column needs no end().
    Column& stretch();
    // Whatever height is left stays empty below the form.
    void end();

    QVBoxLayout* layout() const { return layout_; }
    const ColumnMetrics& metrics() const { return metrics_; }

private:
    QVBoxLayout* layout_;
    ColumnMetrics metrics_;
};

}  // namespace platform
