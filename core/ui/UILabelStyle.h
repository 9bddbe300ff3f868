#pragma once

namespace platform {
class Label;
}

struct UILabelStyle {
    // The value texts of the profile rows: the body font in the secondary text colour.
    static void userInfoStyle(platform::Label* label);
};
