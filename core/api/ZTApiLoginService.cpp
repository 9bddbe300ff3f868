/*
 * Sends the sign-in and sign-out POSTs through the shared operation under one set of terms.
 * Sign-in adds only a body hook that logs the parsed account and lets it through unchanged;
 * sign-out has no hooks and no fields.
 */
#include "core/api/ZTApiLoginService.h"

namespace {

// Only these two terms are set: cancellable, with failures wrapped; every other term keeps the
// operation's default.
constexpr ZTOperationTerms kLoginTerms{.cancellable = true,
                                       .failures = ZTOperationTerms::Failures::Wrapped};

}  // namespace

platform::Signal<std::shared_ptr<ZTAccount>> ZTApiLoginService::apiLoginSignalWithIdentity(
    const QString& identity, const QString& password, int type) {
    ZTOperationRequest request;
    request.method = ZTHTTPMethod::POST;
    request.name = QStringLiteral("Login");
    request.parameters = {{QStringLiteral("Identity"), identity},
                          {QStringLiteral("PasswordX"), password},
                          {QStringLiteral("Type"), type}};
    Hooks<ZTAccount> hooks;
    hooks.onBody = [](const QByteArray&, const std::shared_ptr<ZTAccount>& account,
                      const platform::Subscriber<std::shared_ptr<ZTAccount>>&) {
        platform::log(QStringLiteral("_____responseModel=%1").arg(platform::toJsonString(account)));
        // Returning true leaves delivery to the operation, so the parsed account goes out as the
        // value.
        return true;
    };
    return operation<ZTAccount>(request, kLoginTerms, hooks);
}

platform::Signal<std::shared_ptr<ZTBaseResponseModel>> ZTApiLoginService::apiLogoutSignal() {
    ZTOperationRequest request;
    request.method = ZTHTTPMethod::POST;
    request.name = QStringLiteral("Logout");
    return operation<ZTBaseResponseModel>(request, kLoginTerms);
}
