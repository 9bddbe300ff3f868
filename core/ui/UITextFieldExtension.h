#pragma once

namespace platform {
class TextField;
}

struct UITextFieldExtension {
    // An empty 5 x 20 point left view, always shown (replacing any other), so the text starts
    // 5 points in from the left edge.
    static void addPadding(platform::TextField* field);
};
