#pragma once

#include <QColor>
#include <QString>

#include "platform/image/Image.h"

// One-colour and stretchable images, and the avatar's scaling to the screen width.
struct UIImageCommon {
    // A 1 x 1 point image of the colour (a bitmap of scale 1).
    static platform::Image imageWithColor(const QColor& color);
    // The named picture made stretchable with a left cap of trunc(width x 0.5) and a top cap of
    // trunc(height x 0.5): rounded ends and corners keep their shape at any size.
    static platform::Image imageNamedWithCapInsets(const QString& name);
    static platform::Image imageWithCapInsets(const platform::Image& image);
    // The image itself when it is not wider than the screen; otherwise a new bitmap (scale 1)
    // of the screen's width and the height scaled alike.
    static platform::Image imageScaleEqualOrLessScreenWidth(const platform::Image& image);
};
