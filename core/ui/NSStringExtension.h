#pragma once

#include <QSizeF>
#include <QString>
#include <QUrl>

struct NSStringExtension {
    // The size of the text in the system font of fontSize within width, height unlimited (the
    // one measuring function of the UI kit, so rows are as tall as their labels show).
    static QSizeF sizeWithWidth(const QString& text, double width, double fontSize);
    // The avatar address unchanged (the size is not used).
    static QString imageSizeFitUrlWithSize(const QString& text, QSizeF size);
    // The address parsed unchanged, or an empty URL when the text is no valid address (the
    // height is not used).
    static QUrl imageSizeFitUrlWithHeight(const QString& text, double height);
};
