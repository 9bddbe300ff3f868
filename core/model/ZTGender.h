#pragma once

#include <QString>
#include <QtGlobal>

// The text a gender code is shown with.
class ZTGender {
public:
    ZTGender() = delete;
    // 0 "保密", 1 "男", 2 "女"; any other code the empty text.
    static QString genderStr(quint64 code);
};
