#include "core/model/ZTSlideItem.h"

#include "core/model/ZTKeyMapper.h"
#include "platform/json/JsonSchema.h"

const platform::JsonSchema& ZTSlideItem::jsonSchema() {
    using namespace platform::json;
    static const platform::JsonSchema s(platform::JsonModel::jsonSchema(),
                                        ZTKeyMapper::mapperFromFirstUCharUpperCaseToLowerCase(),
                                        {
                                            required("imagePath", &ZTSlideItem::imagePath),
                                            required("url", &ZTSlideItem::url),
                                        });
    return s;
}
