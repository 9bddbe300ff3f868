#pragma once

#include "wifi/ZTWifiPageController.h"

// The school's own campus WiFi: the student types the school portal account and password,
// which are signed in at the school's captive portal. After a success the account is kept in the
// user defaults and the password in the system keyring, and both fill the form next time.
class ZTHomeSchoolWifiController : public ZTWifiPageController {
    Q_OBJECT
public:
    static constexpr const char* kAccountKey = "wifi_id";
    static constexpr const char* kPasswordKey = "wifi_pwd";  // a key of the secret store

    explicit ZTHomeSchoolWifiController(QObject* parent = nullptr);

    void wifiLoginWithUid(const QString& uid, const QString& pwd);

protected:
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    bool isSignedIn() const override;
    SignedInSetter signedInSetter() const override;
    QString networkName() const override;
    QString guideAddress() const override;
    QString supportText() const override;
    platform::Signal<QJsonValue> signOut() const override;
    void connectFlow() override;

private:
    void showAccountAlert(const QString& storedPassword);
    void accountEntered(const QString& account, const QString& password);
    static void rememberAccount(const QString& account, const QString& password);
};
