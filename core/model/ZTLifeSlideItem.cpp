#include "core/model/ZTLifeSlideItem.h"

#include "core/model/ZTKeyMapper.h"
#include "platform/json/JsonSchema.h"

const platform::JsonSchema& ZTLifeSlideItem::jsonSchema() {
    using namespace platform::json;
    static const platform::JsonSchema s(platform::JsonModel::jsonSchema(),
                                        ZTKeyMapper::mapperFromFirstUCharUpperCaseToLowerCase(),
                                        {
                                            required("imagePath", &ZTLifeSlideItem::imagePath),
                                            required("url", &ZTLifeSlideItem::url),
                                        });
    return s;
}
