/*
 * Parses the portal account straight from a bare JSON object, with the identity key mapper so each
 * key matches its property name.
 */
#include "core/model/ZTUnicomwiflModel.h"

#include "platform/json/JsonSchema.h"

PLATFORM_JSON_SCHEMA(ZTUnicomwiflModel, platform::JsonModel::jsonSchema(),
                     platform::KeyMapper::identity(),
                     {
                         required("UserName", &M::UserName),
                         required("PasswordX", &M::PasswordX),
                     })
