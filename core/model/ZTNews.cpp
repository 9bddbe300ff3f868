/*
 * Reads one campus news row. It derives from the bare JSON model, so it names the key rule itself
 * ("ID" maps to `iD`). All five fields are required.
 */
#include "core/model/ZTNews.h"

#include "core/model/ZTKeyMapper.h"
#include "platform/json/JsonSchema.h"

PLATFORM_JSON_SCHEMA(ZTNews, platform::JsonModel::jsonSchema(),
                     ZTKeyMapper::mapperFromFirstUCharUpperCaseToLowerCase(),
                     {
                         required("iD", &M::iD),
                         required("title", &M::title),
                         required("from", &M::from),
                         required("time", &M::time),
                         required("url", &M::url),
                     })
