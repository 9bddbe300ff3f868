/*
 * Maps a gender code to its display text; any code above 2 gives the empty text.
 */
#include "core/model/ZTGender.h"

QString ZTGender::genderStr(quint64 code) {
    switch (code) {
        case 0:
            return QStringLiteral("保密");
        case 1:
            return QStringLiteral("男");
        case 2:
            return QStringLiteral("女");
        default:
            return QStringLiteral("");
    }
}
