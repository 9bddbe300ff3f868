#pragma once

#include <QJsonValue>
#include <memory>
#include <optional>

#include "core/api/ZTBaseApiService.h"
#include "core/model/ZTExtensionList.h"
#include "core/model/ZTNewsList.h"
#include "core/model/ZTSlide.h"

// The content of the Home tab: banner slides, web extensions and campus news. All are GETs that
// start on first subscription, are not cancellable and wrap their failures ("网络访问异常").
// None of them looks at the reply's status; the tab caches what they deliver.
class ZTApiHomeService : public ZTBaseApiService {
public:
    // GET Slide?Type=0. Completes; a body that does not parse is an error.
    static platform::Signal<std::shared_ptr<ZTSlide>> apiSlideSignal();
    // GET GetNewsList?pageSize=10. Never completes; a body that does not parse is an error.
    static platform::Signal<std::shared_ptr<ZTNewsList>> apiNewList();
    // GET WebExtension?pageSize=10. Completes; a body that does not parse is logged and
    // delivered as an absent value.
    static platform::Signal<std::shared_ptr<ZTExtensionList>> apiWebExtension();

    // --- the captive portals of the school's and the carrier's campus networks ----------------
    // None of these uses the JSON API's client: each call makes its own HTTP client (its own
    // time-out, the portal headers, the plain reply serializer, no "SID"). They start on first
    // subscription, never complete and are cancellable. The value is the decoded reply: its JSON
    // value, or an undefined QJsonValue when the body does not decode.

    // Sign-in at the school portal (10 s time-out). A failure is the HTTP client's, unchanged.
    // A password that is not ASCII cannot travel in the portal's form: the signal fails at once
    // with portalPasswordRefusal() and nothing is sent.
    static platform::Signal<QJsonValue> apiBaseNetworkLoginWithUserName(const QString& userName,
                                                                        const QString& password);
    // The same at the carrier portal (20 s time-out); the decoded reply text is logged.
    static platform::Signal<QJsonValue> apiUnicomNetworkLoginWithUserName(const QString& userName,
                                                                          const QString& password);
    // Sign-out (10 s time-out). A failure becomes an error whose domain is the failure's
    // description and whose code is 0.
    static platform::Signal<QJsonValue> apiBaseNetworkOffline();
    static platform::Signal<QJsonValue> apiUnicomNetworkOffline();

    // The reply body's Base64 text decoded and its percent-encoding removed; none when a step
    // fails (not UTF-8, not Base64, a "%" without two hexadecimal digits).
    static std::optional<QString> decodeBase64(const QByteArray& body);
    // decodeBase64 followed by the JSON reading (a bare value such as 3 or "x" is allowed).
    static QJsonValue portalReplyValue(const QByteArray& body);
    // The sign-in reply check: an "errorNumber" of 2 or more fails with the portal's reason as
    // the domain and the number as the code; anything else passes the value on.
    static platform::Signal<QJsonValue> checkPortalSignIn(const QJsonValue& value);
    static std::optional<platform::Error> portalSignInError(const QJsonValue& value);

    // Whether the password can be written into the portal's form (ASCII only).
    static bool isPortalPassword(const QString& password);
    static QString portalPasswordRefusal() {
        return QStringLiteral("密码只能包含英文字母、数字和符号");
    }
    // The "userPwd" field: Base64 of the ASCII password, a CR LF after every 64 characters.
    static QString portalPasswordField(const QString& password);
    // The 15 fields of a sign-in form.
    static QVariantMap portalSignInForm(const QString& userName, const QString& password,
                                        const QString& realm);
};
