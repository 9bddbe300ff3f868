#pragma once

#include <QVariantMap>
#include <functional>
#include <memory>

#include "core/api/ZTBaseApiService.h"
#include "core/model/ZTBaseResponseModel.h"
#include "core/model/ZTSignupResponse.h"

// The server steps of sign-up. All start on first subscription, complete, are cancellable and
// pass their failures on as the reply serializer shaped them.
class ZTApiSignupService : public ZTBaseApiService {
public:
    // POST ValidateIdentity: "StudentNo" and "IDCard" (the last six characters of the ID card).
    // A body that does not parse is an absent value.
    static platform::Signal<std::shared_ptr<ZTBaseResponseModel>>
    apiValidIdentitySignalWithStudentNumber(const QString& studentNumber, const QString& identity);
    // POST SendCode: "PhoneNumber" and "Type" 0 (a sign-up code). A body that does not parse is an
    // absent value.
    static platform::Signal<std::shared_ptr<ZTBaseResponseModel>> apiRegisterCodeSignalWithPhone(
        const QString& phone);
    // POST Register with every entry of `submit` as a form field ("StudentNo", "IDCard",
    // "PhoneNumber", "Code", "PasswordX"). A reply with a non-zero status only shows its message
    // as a toast: the signal then stays silent, and `onRefused` runs just after the message
    // unless `owner` is gone by then (the screen that waits learns that the request has ended). On
    // success the account of the reply's top-level keys becomes the global account and the parsed
    // reply is the value. A reply that is not an account at all fails with
    // unreadableRegisterReplyText().
    static platform::Signal<std::shared_ptr<ZTSignupResponse>> apiRegisterWithSubmitModel(
        const QVariantMap& submit, const QObject* owner = nullptr,
        std::function<void()> onRefused = {});

    static QString unreadableRegisterReplyText() {
        return QStringLiteral("注册失败：服务器返回的数据无法识别");
    }
};
