/*
 * Supplies two ready KeyMapper rules as pairs of plain functions. One passes names through
 * unchanged; the other upper-cases the first character toward JSON and lower-cases it back.
 */
#include "platform/json/KeyMapper.h"

namespace platform {
namespace {

QString same(const QString& s) {
    return s;
}

QString upperFirst(const QString& s) {
    if (s.isEmpty()) return s;
    QString out = s;
    out[0] = out[0].toUpper();
    return out;
}

QString lowerFirst(const QString& s) {
    if (s.isEmpty()) return s;
    QString out = s;
    out[0] = out[0].toLower();
    return out;
}

}  // namespace

KeyMapper KeyMapper::identity() {
    return KeyMapper(&same, &same);
}

KeyMapper KeyMapper::firstLetterUpperCased() {
    return KeyMapper(&upperFirst, &lowerFirst);
}

}  // namespace platform
