#pragma once

#include "core/model/ZTAccount.h"

// The reply of "GetQRCode": the account fields (all optional) and the QR code image's address.
class ZTQRCodeResult : public ZTAccount {
    PLATFORM_JSON_MODEL(ZTQRCodeResult)
    QString qrCodeUrl;
};
