#pragma once

#include <QString>
#include <QWidget>
#include <functional>

namespace platform {
class ImageView;
class TapGesture;
}  // namespace platform

// A row of a menu stack (the profile and the education screens): a fixed height read by the
// stack, an optional mark by which a screen finds the row again, an optional tap action and the
// right arrow made on first need. Rows are placed by frames, never by layouts.
class ZTBaseMenuItem : public QWidget {
    Q_OBJECT
public:
    using ClickBlock = std::function<void(ZTBaseMenuItem*)>;

    explicit ZTBaseMenuItem(QWidget* parent = nullptr);

    // The row's height in the stack (the widget's own is QWidget::height()).
    double height() const { return height_; }
    void setHeight(double height) { height_ = height; }
    QString mark() const { return mark_; }

    // Chainable set-up: creation, tap action and mark in one expression.
    ZTBaseMenuItem* registerClickBlock(ClickBlock block);
    ZTBaseMenuItem* mark(const QString& mark);
    // False for an absent or empty text; else whether it is the row's mark.
    bool equalsMark(const QString& mark) const;

    // Runs the tap action, if any (what a tap on the row does).
    void viewClick();

    platform::ImageView* indicatorView() const { return indicatorView_; }
    // Makes the arrow "indicator_right", centred vertically, 10 in from the right, once.
    void initIndicatorView();

    // Places the row's parts for its current size (also after a part changed its size).
    virtual void layoutSubviews();

protected:
    void removeIndicatorView();
    void resizeEvent(QResizeEvent* event) override;

private:
    double height_ = 0;
    QString mark_;
    ClickBlock clickMenuItemBlock_;
    platform::TapGesture* tap_ = nullptr;
    platform::ImageView* indicatorView_ = nullptr;
};
