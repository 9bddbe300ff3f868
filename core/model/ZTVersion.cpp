/*
 * Parses the version record from a bare JSON object with keys passed through ZTKeyMapper's mapper;
 * the base address and both version numbers are required, the update address optional.
 */
#include "core/model/ZTVersion.h"

#include "core/model/ZTKeyMapper.h"
#include "platform/json/JsonSchema.h"

PLATFORM_JSON_SCHEMA(ZTVersion, platform::JsonModel::jsonSchema(),
                     ZTKeyMapper::mapperFromFirstUCharUpperCaseToLowerCase(),
                     {
                         required("baseAddress", &M::baseAddress),
                         required("lastVersion", &M::lastVersion),
                         required("minVersion", &M::minVersion),
                         optional("updateAddress", &M::updateAddress),
                     })
