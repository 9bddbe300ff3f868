#include "core/model/ZTQRCodeResult.h"

#include "platform/json/JsonSchema.h"

const platform::JsonSchema& ZTQRCodeResult::jsonSchema() {
    using namespace platform::json;
    static const platform::JsonSchema s(ZTAccount::jsonSchema(),
                                        {
                                            required("qrCodeUrl", &ZTQRCodeResult::qrCodeUrl),
                                        });
    return s;
}
