/*
 * Parses the profile and derives its signature row height. Identity, gender and age are required;
 * places, constellation, signature and the three lists may be absent, leaving null texts and empty
 * optionals.
 */
#include "core/model/ZTUserInfo.h"

#include "core/Constant.h"
#include "platform/json/JsonSchema.h"
#include "platform/ui/controls/TextMeasure.h"

PLATFORM_JSON_SCHEMA(
    ZTUserInfo, ZTBaseResponseModel::jsonSchema(),
    {
        required("iD", &M::iD),
        required("avatarUrl", &M::avatarUrl),
        required("nickname", &M::nickname),
        required("gender", &M::gender),
        optional("hometownProvinceName", &M::hometownProvinceName),
        optional("hometownCityName", &M::hometownCityName),
        optional("hometownAreaName", &M::hometownAreaName),
        optional("locationProvinceName", &M::locationProvinceName),
        optional("locationCityName", &M::locationCityName),
        optional("locationAreaName", &M::locationAreaName),
        required("age", &M::age),
        optional("constellation", &M::constellation),
        optional("signature", &M::signature),
        // Derived from the signature on every read; a value in a reply means nothing.
        ignored("signatureHeight"),
        optional("lableItems", &M::lableItems),
        optional("universityRecordItems", &M::universityRecordItems),
        optional("otherRecordItems", &M::otherRecordItems),
    })

float ZTUserInfo::signatureHeight() const {
    // An empty or absent signature is not measured, so only the leadings remain.
    const double text =
        signature.isEmpty() ? 0.0 : platform::sizeWithWidth(signature, 200, 14).height();
    // With the 10-point leading that gives 40 when empty, a signature measuring 34 points makes 34
    // + 40 = 74.
    return float(text + 4 * Constant::defaultLeading());
}
