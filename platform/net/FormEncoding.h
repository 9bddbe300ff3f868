#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <QVariantMap>

namespace platform {

// Percent-escapes a query or form text as UTF-8. Letters, digits, "-._~" and the two delimiters
// "/" and "?" (which mean nothing inside a query value) stay as they are; everything else,
// among it "&", "=", "+", "@", "#", "%" and the space (as %20), is escaped.
QByteArray percentEscapedQueryText(const QString& text);

// A parameter value as it travels: text as it is, numbers as decimal text, a boolean as 1 or 0.
QString parameterText(const QVariant& value);

// "name=value" pairs joined by "&", in ascending order of the names compared by UTF-16 code
// unit, whatever order the caller built the map in. An invalid (null) value writes the name
// alone. Empty for an empty map.
QByteArray formURLEncoded(const QVariantMap& parameters);

}  // namespace platform
