/*
 * Gives the base model the service's key rule and no fields, for its subclasses to build on.
 */
#include "core/model/ZTBaseDefaultKeynameModel.h"

#include "core/model/ZTKeyMapper.h"
#include "platform/json/JsonSchema.h"

PLATFORM_JSON_SCHEMA(ZTBaseDefaultKeynameModel, platform::JsonModel::jsonSchema(),
                     ZTKeyMapper::mapperFromFirstUCharUpperCaseToLowerCase(), {})
