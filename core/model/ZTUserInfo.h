#pragma once

#include <optional>

#include "core/model/ZTBaseResponseModel.h"
#include "core/model/ZTLableItem.h"
#include "core/model/ZTOtherRecordItem.h"
#include "core/model/ZTUniversityRecordItem.h"

// The profile: the reply of "Personal".
class ZTUserInfo : public ZTBaseResponseModel {
    PLATFORM_JSON_MODEL(ZTUserInfo)
    QString iD;
    QString avatarUrl;
    QString nickname;
    quint64 gender = 0;  // 0 undisclosed, 1 male, 2 female (ZTGender)
    // Optional texts: null when the reply leaves them out.
    QString hometownProvinceName;
    QString hometownCityName;
    QString hometownAreaName;
    QString locationProvinceName;
    QString locationCityName;
    QString locationAreaName;
    qint64 age = 0;
    QString constellation;
    QString signature;
    // Replaced by the profile screen after the label editor saves and after a record is added.
    std::optional<platform::ModelList<ZTLableItem>> lableItems;
    std::optional<platform::ModelList<ZTUniversityRecordItem>> universityRecordItems;
    std::optional<platform::ModelList<ZTOtherRecordItem>> otherRecordItems;

    // The height of the signature row: the signature in the 14 pt system font within 200 pt,
    // plus four leadings (40 without a signature). Computed on every read, never stored.
    float signatureHeight() const;
};
