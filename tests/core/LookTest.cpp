// The look module's helpers: the one-point separator, placed in a column or kept at a view's
// bottom edge.
#include <gtest/gtest.h>

#include <QVBoxLayout>
#include <QWidget>

#include "core/Constant.h"
#include "core/ui/Look.h"

namespace {

TEST(Look, BottomSeparatorFollowsTheViewAboveItsChildren) {
    QWidget view;
    view.resize(100, 44);
    view.show();
    auto* child = new QWidget(&view);
    child->setGeometry(0, 0, 100, 44);
    QWidget* line = look::addBottomSeparator(&view, 15);
    EXPECT_EQ(line->geometry(), QRect(15, 43, 85, look::kSeparatorPt));

    // A child made later and a resize: the line stays on top, along the new bottom edge.
    auto* later = new QWidget(&view);
    later->setGeometry(0, 0, 200, 60);
    view.resize(200, 60);
    EXPECT_EQ(line->geometry(), QRect(15, 59, 185, look::kSeparatorPt));
    EXPECT_EQ(view.children().last(), line);

    QImage shot(view.size(), QImage::Format_ARGB32);
    view.render(&shot);
    EXPECT_EQ(shot.pixelColor(100, 59), Constant::separtorColor());
    EXPECT_NE(shot.pixelColor(10, 59), Constant::separtorColor());
    EXPECT_NE(shot.pixelColor(100, 58), Constant::separtorColor());
}

TEST(Look, SeparatorInALayoutKeepsItsOnePoint) {
    QWidget view;
    auto* layout = new QVBoxLayout(&view);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(look::separator(&view, Qt::red));
    layout->addStretch();
    view.resize(80, 40);
    view.show();
    QImage shot(view.size(), QImage::Format_ARGB32);
    view.render(&shot);
    EXPECT_EQ(shot.pixelColor(40, 0), QColor(Qt::red));
    EXPECT_NE(shot.pixelColor(40, 1), QColor(Qt::red));
}

}  // namespace
