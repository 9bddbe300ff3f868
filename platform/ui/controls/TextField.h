#pragma once

#include <QLineEdit>
#include <QPointer>

namespace platform {

// A one-line text field with an optional view at its left edge, always shown; the text starts
// after it.
class TextField : public QLineEdit {
    Q_OBJECT
public:
    explicit TextField(QWidget* parent = nullptr);

    // Replaces any left view (the old one is deleted); null removes it.
    void setLeftView(QWidget* view);
    QWidget* leftView() const { return left_.data(); }

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    void placeLeftView();
    QPointer<QWidget> left_;
};

}  // namespace platform
