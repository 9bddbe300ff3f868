/*
 * Spaces a button's image and title apart by moving them in opposite directions.
 */
#include "core/ui/UIButtonExtension.h"

#include "platform/ui/controls/Button.h"

void UIButtonExtension::centerButtonAndImageSpace(platform::Button* button, double s) {
    // QMarginsF takes left, top, right, bottom.
    button->setImageEdgeInsets(QMarginsF(-s, 0, s, 0));
    button->setTitleEdgeInsets(QMarginsF(s, 0, -s, 0));
    // With s = 4 the image moves 4 left and the title 4 right, so they end 8 points apart, and the
    // content grows 4 on each side.
    button->setContentEdgeInsets(QMarginsF(s, 0, s, 0));
}
