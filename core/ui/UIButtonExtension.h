#pragma once

namespace platform {
class Button;
}

struct UIButtonExtension {
    // Image and title 2 s apart, the content grown by s on each side: image insets
    // (0, -s, 0, s), title insets (0, s, 0, -s), content insets (0, s, 0, s) as top, left,
    // bottom, right.
    static void centerButtonAndImageSpace(platform::Button* button, double spacing);
};
