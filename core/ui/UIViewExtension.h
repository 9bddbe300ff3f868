#pragma once

class QWidget;

struct UIViewExtension {
    // Moves the view to y, keeping x, width and height.
    static void setY(QWidget* view, double y);
    static double getY(const QWidget* view);
    // Adds a line 0.5 points high in the separator colour along the bottom edge, over the full
    // width, kept there as the view resizes. Returns the line.
    static QWidget* appendSeparator(QWidget* view);
};
