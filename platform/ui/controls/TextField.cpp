/*
 * Keeps an optional view at a line edit's left edge, centred vertically, and sets the left text
 * margin to that view's width so the text starts after it. Placement is redone on every resize and
 * every replacement.
 */
#include "platform/ui/controls/TextField.h"

#include "platform/ui/controls/Font.h"

namespace platform {

TextField::TextField(QWidget* parent) : QLineEdit(parent) {
    setFont(systemFont(15));
    setFrame(false);
}

void TextField::setLeftView(QWidget* view) {
    // The old view is deleted later only when a different one replaces it; setting the same view
    // again just places it anew.
    if (left_ && left_ != view) left_->deleteLater();
    left_ = view;
    if (view) {
        view->setParent(this);
        view->show();
    }
    placeLeftView();
}

void TextField::placeLeftView() {
    QMargins m = textMargins();
    if (left_) {
        const QSize s = left_->size();
        left_->move(0, (height() - s.height()) / 2);
        m.setLeft(s.width());
    } else {
        m.setLeft(0);
    }
    setTextMargins(m);
}

void TextField::resizeEvent(QResizeEvent* e) {
    QLineEdit::resizeEvent(e);
    placeLeftView();
}

}  // namespace platform
