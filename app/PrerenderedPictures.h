#pragma once

#include <QImage>
#include <QList>
#include <QString>
#include <utility>

// The start's large drawn pictures (the launcher's and the welcome screen's), made as bitmaps at
// build time for the default window at a pixel ratio of 1 (tools/prerender_pictures.cpp). The
// definitions are made by the build.

// The bitmaps, by picture name; their pixels lie in the program's read-only data.
QList<std::pair<QString, QImage>> prerenderedPictures();
// Hands them to platform::Image.
void registerPrerenderedPictures();
