#include "core/model/ZTContext.h"

#include "core/model/ZTKeyMapper.h"
#include "platform/json/JsonSchema.h"

const platform::JsonSchema& ZTContext::jsonSchema() {
    using namespace platform::json;
    static const platform::JsonSchema s(
        platform::JsonModel::jsonSchema(), ZTKeyMapper::mapperFromFirstUCharUpperCaseToLowerCase(),
        {
            required("sessionID", &ZTContext::sessionID),
            required("logon", &ZTContext::logon),
            optional("account", &ZTContext::account),
            required("schoolSSID", &ZTContext::schoolSSID),
            required("unicomSSID", &ZTContext::unicomSSID),
            required("aboutAddress", &ZTContext::aboutAddress),
            required("agreementAddress", &ZTContext::agreementAddress),
            required("schoolWIFIGuideAddress", &ZTContext::schoolWIFIGuideAddress),
            required("unicomWIFIGuideAddress", &ZTContext::unicomWIFIGuideAddress),
            required("status", &ZTContext::status),
            optional("msg", &ZTContext::msg),
        });
    return s;
}
