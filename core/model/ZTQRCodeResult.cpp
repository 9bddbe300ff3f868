/*
 * Extends the account's JSON schema with one required key, the QR code image's address.
 */
#include "core/model/ZTQRCodeResult.h"

#include "platform/json/JsonSchema.h"

PLATFORM_JSON_SCHEMA(ZTQRCodeResult, ZTAccount::jsonSchema(),
                     {
                         required("qrCodeUrl", &M::qrCodeUrl),
                     })
