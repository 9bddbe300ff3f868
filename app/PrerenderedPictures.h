#pragma once

// The start's large drawn pictures (the launcher's and the welcome screen's), made as bitmaps at
// build time for the default window at a pixel ratio of 1 (tools/prerender_pictures.cpp): hands
// them to platform::Image. The definition is made by the build.
void registerPrerenderedPictures();
