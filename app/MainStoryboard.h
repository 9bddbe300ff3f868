#pragma once

// The storyboard "Main": the launcher as its first screen and the scene "index" (the welcome
// screen), made through platform::ScreenFactory. Safe to call more than once.
void registerMainStoryboard();
