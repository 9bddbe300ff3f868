// The settings row stack: two rows 44 high, one point apart, titles set when drawn.
#include <gtest/gtest.h>

#include <QPalette>

#include "core/ui/ZTSetUpView.h"
#include "core/ui/ZTStackView.h"
#include "platform/ui/controls/Label.h"
#include "tests/support/Driver.h"

TEST(SettingsRowStack, RowsAre44HighOnePointApartAndTitlesArriveWhenDrawn) {
    zt::test::Driver driver;
    QWidget backdrop;  // what lies behind the stack: the settings list's grey
    backdrop.resize(375, 120);
    backdrop.setAutoFillBackground(true);
    QPalette p = backdrop.palette();
    p.setColor(QPalette::Window, QColor(237, 237, 237));
    backdrop.setPalette(p);
    ZTStackView stack(QRect(0, 15, 375, 89), &backdrop);
    backdrop.show();
    // Never given texts: two white rows without titles.
    stack.grab();
    EXPECT_EQ(stack.geometry(), QRect(0, 15, 375, 89));
    EXPECT_EQ(stack.aboveView()->geometry(), QRect(0, 0, 375, 44));
    EXPECT_EQ(stack.belowView()->geometry(), QRect(0, 45, 375, 44));
    EXPECT_EQ(stack.aboveView()->palette().color(QPalette::Window), QColor(Qt::white));
    EXPECT_TRUE(stack.aboveView()->titleLabel()->text().isEmpty());

    stack.setAboveText("手机号");
    stack.setBelowText("修改密码");
    stack.belowView()->setPhoneNum("138****5678");
    EXPECT_TRUE(stack.aboveView()->titleText().isEmpty());  // not until the stack draws
    stack.grab();
    EXPECT_EQ(stack.aboveView()->titleLabel()->text(), "手机号");
    EXPECT_EQ(stack.belowView()->titleLabel()->text(), "修改密码");
    EXPECT_EQ(stack.belowView()->valueLabel()->text(), "138****5678");
    // The value sits 15 points left of the arrow, which sits 15 from the right edge.
    EXPECT_EQ(stack.belowView()->valueLabel()->geometry().right() + 1, 375 - 15 - 8 - 15);

    // A title set after drawing waits for the next drawing.
    driver.settle();
    stack.setAboveText("绑定手机");
    driver.settle();
    EXPECT_EQ(stack.aboveView()->titleLabel()->text(), "手机号");
    stack.update();
    stack.grab();
    EXPECT_EQ(stack.aboveView()->titleLabel()->text(), "绑定手机");
    driver.render(&backdrop, "ui2_settings_row_stack");
}
