#pragma once

#include "wifi/ZTWifiPageController.h"

// The carrier's campus WiFi: the portal account is fetched from the service for the SIM card's
// ICCID, which the student types, then signed in at the carrier's captive portal.
class ZTHomeUnicomWifiController : public ZTWifiPageController {
    Q_OBJECT
public:
    static constexpr const char* kIccidKey = "UNICOM_WIFI_ID";

    explicit ZTHomeUnicomWifiController(QObject* parent = nullptr);

    // The sign-in step with the fetched account; the ICCID is kept after a success.
    void wifiLoginWithUid(const QString& uid, const QString& pwd, const QString& iccid);

protected:
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    bool isSignedIn() const override;
    SignedInSetter signedInSetter() const override;
    QString networkName() const override;
    QString guideAddress() const override;
    QString supportText() const override;
    platform::Signal<QJsonValue> signOut() const override;
    void connectFlow() override;

private:
    void iccidEntered(QString text);
    void requestAccount(const QString& iccid);
};
