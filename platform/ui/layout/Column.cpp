/*
 * Builds a form in a QVBoxLayout installed on the parent widget, appending one item per chained
 * call. Rows and pairs are wrapped in QHBoxLayouts whose side margins come from the metrics,
 * blocks go in edge to edge, and gaps and stretches fill the space between. Calls append in order,
 * so the chain reads top to bottom.
 */
#include "platform/ui/layout/Column.h"

#include <QHBoxLayout>
#include <QVBoxLayout>
#include <QWidget>

namespace platform {

Column::Column(QWidget* parent, ColumnMetrics metrics)
    : layout_(new QVBoxLayout(parent)), metrics_(metrics) {
    layout_->setContentsMargins(0, 0, 0, 0);
    // With no margins or spacing, every distance comes from a gap or a metric.
    layout_->setSpacing(0);
}

Column& Column::gap(int points) {
    layout_->addSpacing(points);
    return *this;
}

Column& Column::row(QWidget* widget) {
    return row(widget, metrics_.rowHeight);
}

Column& Column::row(QWidget* widget, int height) {
    widget->setFixedHeight(height);
    return wide(widget);
}

Column& Column::row(QLayout* layout) {
    // Overwrites whatever margins the caller gave the layout.
    layout->setContentsMargins(metrics_.sides, 0, metrics_.sides, 0);
    layout_->addLayout(layout);
    return *this;
}

Column& Column::wide(QWidget* widget) {
    auto* line = new QHBoxLayout();
    line->setContentsMargins(metrics_.sides, 0, metrics_.sides, 0);
    line->addWidget(widget);
    layout_->addLayout(line);
    return *this;
}

Column& Column::block(QWidget* widget) {
    layout_->addWidget(widget);
    return *this;
}

Column& Column::block(QWidget* widget, int height) {
    widget->setFixedHeight(height);
    return block(widget);
}

Column& Column::beside(QWidget* wide, QWidget* fixed, int gap) {
    auto* line = new QHBoxLayout();
    line->setContentsMargins(metrics_.sides, 0, metrics_.sides, 0);
    line->setSpacing(gap);
    line->addWidget(wide);
    line->addWidget(fixed);
    layout_->addLayout(line);
    return *this;
}

void Column::fill(QWidget* widget) {
    // Stretch factor 1 gives this widget the leftover height.
    layout_->addWidget(widget, 1);
}

Column& Column::left(QWidget* widget) {
    return ends(widget, nullptr);
}

Column& Column::centred(QWidget* widget) {
    layout_->addWidget(widget, 0, Qt::AlignHCenter);
    return *this;
}

Column& Column::ends(QWidget* left, QWidget* right) {
    auto* line = new QHBoxLayout();
    // Without a right widget the right inset is dropped, so left() is the left inset followed by a
    // stretch.
    line->setContentsMargins(metrics_.sides, 0, right ? metrics_.sides : 0, 0);
    if (left) line->addWidget(left);
    line->addStretch();
    if (right) line->addWidget(right);
    layout_->addLayout(line);
    return *this;
}

Column& Column::stretch() {
    layout_->addStretch();
    return *this;
}

void Column::end() {
    layout_->addStretch();
}

}  // namespace platform
