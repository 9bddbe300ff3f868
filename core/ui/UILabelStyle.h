#pragma once

namespace platform {
class Label;
}

struct UILabelStyle {
    // The value texts of the profile rows: system font of 14 points, RGB 102, 102, 102.
    static void userInfoStyle(platform::Label* label);
};
