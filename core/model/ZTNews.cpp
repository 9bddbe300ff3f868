#include "core/model/ZTNews.h"

#include "core/model/ZTKeyMapper.h"
#include "platform/json/JsonSchema.h"

const platform::JsonSchema& ZTNews::jsonSchema() {
    using namespace platform::json;
    static const platform::JsonSchema s(platform::JsonModel::jsonSchema(),
                                        ZTKeyMapper::mapperFromFirstUCharUpperCaseToLowerCase(),
                                        {
                                            required("iD", &ZTNews::iD),
                                            required("title", &ZTNews::title),
                                            required("from", &ZTNews::from),
                                            required("time", &ZTNews::time),
                                            required("url", &ZTNews::url),
                                        });
    return s;
}
