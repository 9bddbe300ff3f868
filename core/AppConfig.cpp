#include "core/AppConfig.h"

#include "platform/foundation/Config.h"

void registerAppConfigDefaults() {
    platform::Config::shared().setDefaults({
        // Host (and port) of the version request "http://<host>/api/Version".
        {QStringLiteral("api/host"), QStringLiteral("127.0.0.1:8088")},
        // The application's page in the store, opened when an update is needed.
        {QStringLiteral("store/url"), QStringLiteral("http://127.0.0.1:8088/store/campus")},
        // Domain of the session cookie given to in-app web pages.
        {QStringLiteral("web/cookieDomain"), QStringLiteral(".campus.test")},
        // Application key of the usage-analytics client (24 hexadecimal digits).
        {QStringLiteral("analytics/key"), QStringLiteral("000000000000000000000000")},
        // Phone number of the store-review account.
        {QStringLiteral("review/phone"), QStringLiteral("17749125530")},
        // The logical phone screen in points, "<width>x<height>".
        {QStringLiteral("screen/size"), QStringLiteral("375x667")},
        // Name of the WiFi network the phone stands on, for machines whose system cannot tell.
        {QStringLiteral("wifi/ssid"), QString()},
        // The payment server (its page, order query and notify address), under the cookie's
        // domain so its pages get the session cookie; the payment client's gateway; the
        // merchant's partner id (16 digits) and seller account; the show host of an order.
        {QStringLiteral("pay/host"), QStringLiteral("pay.campus.test:8088")},
        {QStringLiteral("pay/gateway"), QStringLiteral("http://127.0.0.1:8088/gateway")},
        {QStringLiteral("pay/partner"), QStringLiteral("2088000000000000")},
        {QStringLiteral("pay/seller"), QStringLiteral("pay@campus.test")},
        {QStringLiteral("pay/showHost"), QStringLiteral("m.alipay.com")},
        // The order-signing key: one line of Base64 of a PKCS #8 RSA key. A secret: it has no
        // default and is never logged or shown.
        {QStringLiteral("pay/privateKey"), QString()},
        // The captive portals of the school's and the carrier's campus networks: "<address>:<port>"
        // (port 8080 in the field), the realm each adds to user names, and the support contact
        // shown on its WiFi page.
        {QStringLiteral("portal/school"), QStringLiteral("127.0.0.1:8080")},
        {QStringLiteral("portal/carrier"), QStringLiteral("127.0.0.1:8081")},
        {QStringLiteral("portal/schoolRealm"), QStringLiteral("school.campus.test")},
        {QStringLiteral("portal/carrierRealm"), QStringLiteral("carrier.campus.test")},
        {QStringLiteral("portal/schoolSupport"), QStringLiteral("校园网服务电话：010-00000001")},
        {QStringLiteral("portal/carrierSupport"), QStringLiteral("联通校园WiFi客服：10010")},
    });
}
