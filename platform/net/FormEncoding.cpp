#include "platform/net/FormEncoding.h"

#include <QLocale>
#include <QUrl>
#include <algorithm>

namespace platform {

QByteArray percentEscapedQueryText(const QString& text) {
    return QUrl::toPercentEncoding(text, "/?");
}

QString parameterText(const QVariant& value) {
    switch (value.typeId()) {
        case QMetaType::Bool:
            return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
        case QMetaType::Double:
        case QMetaType::Float:
            // Shortest text that reads back as the same number, never in a locale's format.
            return QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest);
        default:
            return value.toString();
    }
}

QByteArray formURLEncoded(const QVariantMap& parameters) {
    // QVariantMap is ordered by QString's operator<, which already compares UTF-16 code units;
    // sorting again states the order on which servers and signatures rely.
    QStringList names = parameters.keys();
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        return QStringView(a).compare(QStringView(b), Qt::CaseSensitive) < 0;
    });
    QByteArray out;
    bool first = true;
    for (const QString& name : names) {
        if (!first) out += '&';
        first = false;
        out += percentEscapedQueryText(name);
        const QVariant& value = parameters.value(name);
        if (!value.isValid() || value.isNull()) continue;
        out += '=';
        out += percentEscapedQueryText(parameterText(value));
    }
    return out;
}

}  // namespace platform
