/*
 * Measures text through the platform and passes avatar addresses through, ignoring the requested
 * size or height.
 */
#include "core/ui/NSStringExtension.h"

#include "platform/ui/controls/TextMeasure.h"

QSizeF NSStringExtension::sizeWithWidth(const QString& text, double width, double fontSize) {
    return platform::sizeWithWidth(text, width, fontSize);
}

QString NSStringExtension::imageSizeFitUrlWithSize(const QString& text, QSizeF size) {
    Q_UNUSED(size);
    return QString(text);
}

QUrl NSStringExtension::imageSizeFitUrlWithHeight(const QString& text, double height) {
    Q_UNUSED(height);
    if (text.isEmpty()) return QUrl();
    // Strict parsing turns text with characters a URL may not hold into an invalid URL, which is
    // returned empty.
    QUrl url(text, QUrl::StrictMode);
    return url.isValid() ? url : QUrl();
}
