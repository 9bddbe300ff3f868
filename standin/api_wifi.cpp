// The campus WiFi: the two captive portals, each on a port of its own as in the field, the
// carrier accounts of the sample SIM cards ("GetUnicomWIFI") and the WiFi guide pages.

#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>

#include "standin/Registry.h"
#include "standin/Server.h"
#include "standin/Sessions.h"

namespace standin {

namespace {

// Each listener name is passed both to r.listener and to its routes, so the same portal path is
// served separately on the school and carrier ports.
const QString kSchool = QStringLiteral("schoolPortal");
const QString kCarrier = QStringLiteral("carrierPortal");

// The sample portal accounts: user name -> password.
const QMap<QString, QString>& schoolAccounts() {
    // User names without their realm, as signIn strips it, mapped to plain passwords that are
    // compared after Base64 decoding.
    static const QMap<QString, QString> accounts{
        {QStringLiteral("2015010001"), QStringLiteral("wifi1234")},
        {QStringLiteral("2015010002"), QStringLiteral("wifi5678")},
    };
    return accounts;
}

struct CarrierAccount {
    QString userName;
    QString password;
};
// The carrier accounts of the sample SIM cards, by ICCID.
const QMap<QString, CarrierAccount>& carrierAccounts() {
    // Keyed by ICCID for GetUnicomWIFI. Carrier login instead scans these values by user name, so
    // the key plays no part there.
    static const QMap<QString, CarrierAccount> accounts{
        {QStringLiteral("89860100000000000001"),
         {QStringLiteral("18600000001"), QStringLiteral("cu123456")}},
        {QStringLiteral("89860100000000000002"),
         {QStringLiteral("18600000002"), QStringLiteral("cu654321")}},
    };
    return accounts;
}

// A portal reply: the Base64 text of the percent-encoded JSON text.
Reply portalReply(const QJsonObject& object) {
    // Compact JSON, then percent-encoding of its UTF-8, then Base64: a client reverses the three
    // steps to read errorNumber.
    const QByteArray json = QJsonDocument(object).toJson(QJsonDocument::Compact);
    return Reply::text(200, QUrl::toPercentEncoding(QString::fromUtf8(json)).toBase64(),
                       "text/plain; charset=utf-8");
}

// Refusals carry errorNumber 2 for a wrong realm or name form and 3 for bad credentials; success
// uses 1.
Reply refusal(int errorNumber, const QString& reason) {
    return portalReply(
        QJsonObject{{"errorNumber", errorNumber}, {"portServIncludeFailedReason", reason}});
}

bool passwordMatches(const QString& userPwd, const QString& password) {
    // The portal's form carries the password in Base64 with line breaks every 64 characters.
    const auto decoded = QByteArray::fromBase64Encoding(userPwd.toLatin1());
    // A password that fails to decode, or decodes to other text, does not match; the decoded bytes
    // are read as Latin-1.
    return decoded && QString::fromLatin1(*decoded) == password;
}

// "userName" is "<name>@<realm>", "serviceType" the realm, "userPwd" the Base64 password.
Reply signIn(Context& c, const QString& realm,
             const std::function<bool(const QString&, const QString&)>& check) {
    if (c.form.value("serviceType") != realm) return refusal(2, QStringLiteral("服务类型错误"));
    const QString userName = c.form.value("userName");
    const QString suffix = u'@' + realm;
    if (!userName.endsWith(suffix)) return refusal(2, QStringLiteral("用户名格式错误"));
    const QString name = userName.chopped(suffix.size());
    if (!check(name, c.form.value("userPwd")))
        return refusal(3, QStringLiteral("用户名或密码错误"));
    // Only successful logins are logged, tagged with the listener name so the two portals can be
    // told apart.
    c.server.log(QStringLiteral("%1: %2 signed in").arg(c.listener, name));
    return portalReply(QJsonObject{{"errorNumber", 1}, {"userName", name}});
}

Reply signOut(Context& c) {
    // Sign-out reads no fields and always succeeds, since no portal session is kept.
    c.server.log(QStringLiteral("%1: signed out").arg(c.listener));
    return portalReply(QJsonObject{{"errorNumber", 1}});
}

// Title and body are HTML-escaped, and the title fills both the page title and the heading.
Reply guidePage(const QString& title, const QString& body) {
    const QByteArray html =
        "<!DOCTYPE html><html><head><meta charset=\"utf-8\">"
        "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\"><title>" +
        title.toHtmlEscaped().toUtf8() +
        "</title></head><body style=\"font-family:sans-serif;margin:16px\"><h2>" +
        title.toHtmlEscaped().toUtf8() + "</h2><p>" + body.toHtmlEscaped().toUtf8() +
        "</p></body></html>";
    return Reply::text(200, html, "text/html; charset=utf-8");
}

}  // namespace

STANDIN_AREA(wifi) {
    // The realms are knobs read on each login, so changing one changes the name suffix that portal
    // accepts.
    r.knob("schoolRealm", QStringLiteral("school.campus.test"));
    r.knob("carrierRealm", QStringLiteral("carrier.campus.test"));
    r.listener(kSchool);
    r.listener(kCarrier);

    r.route(
        "SchoolPortalLogin", POST, "/portal/pws?t=li",
        [](Context& c) {
            // School login succeeds only for a name in schoolAccounts whose decoded password
            // matches.
            return signIn(c, c.server.knob("schoolRealm").toString(),
                          [](const QString& name, const QString& userPwd) {
                              return schoolAccounts().contains(name) &&
                                     passwordMatches(userPwd, schoolAccounts().value(name));
                          });
        },
        kSchool);
    r.route("SchoolPortalLogout", POST, "/portal/pws?t=lo", signOut, kSchool);
    r.route(
        "CarrierPortalLogin", POST, "/portal/pws?t=li",
        [](Context& c) {
            return signIn(c, c.server.knob("carrierRealm").toString(),
                          [](const QString& name, const QString& userPwd) {
                              // The first account with this user name decides the result; a name
                              // that no account has fails.
                              for (const CarrierAccount& a : carrierAccounts())
                                  if (a.userName == name)
                                      return passwordMatches(userPwd, a.password);
                              return false;
                          });
        },
        kCarrier);
    r.route("CarrierPortalLogout", POST, "/portal/pws?t=lo", signOut, kCarrier);

    // The carrier account of the SIM card: no envelope on success; an unknown card gets a
    // failing HTTP status with "Status" and "Msg".
    r.op("GetUnicomWIFI", GET, [](Context& c) {
        // Unlike the portals, this operation answers in plain JSON, with HTTP 401 for signed-out
        // callers.
        if (!c.signedIn())
            return Reply::json(QJsonObject{{"Status", 1}, {"Msg", kSignInFirst}}, 401);
        const QString iccid = c.param("Iccid");
        if (!carrierAccounts().contains(iccid))
            return Reply::json(
                QJsonObject{{"Status", 2}, {"Msg", QStringLiteral("该ICCID没有开通校园WIFI")}},
                404);
        const CarrierAccount& a = carrierAccounts()[iccid];
        // Success sends the carrier user name and password without Status or Msg.
        return Reply::json(QJsonObject{{"UserName", a.userName}, {"PasswordX", a.password}});
    });

    // The guide pages need no sign-in and ignore the request.
    r.route("SchoolWifiGuide", GET, "/web/guide/school", [](Context&) {
        return guidePage(QStringLiteral("校园WIFI上网指南"),
                         QStringLiteral("连接名为校园网的WIFI，打开校园WIFI页面，点击“连接互联网”，"
                                        "输入校园网账号和密码即可上网。"));
    });
    r.route("UnicomWifiGuide", GET, "/web/guide/unicom", [](Context&) {
        return guidePage(QStringLiteral("联通WIFI上网指南"),
                         QStringLiteral("连接联通校园WIFI，打开联通WIFI页面，点击“连接互联网”，"
                                        "输入手机卡的ICCID即可上网。"));
    });
}

}  // namespace standin
