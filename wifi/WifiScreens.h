#pragma once

namespace wifi {

// Registers the two WiFi pages with the screen factory under their class names, by which the
// Life tab's built-in entries open them.
void registerWifiScreens();

}  // namespace wifi
