/*
 * Sends the three sign-up POSTs through the shared operation as cancellable requests with
 * Parse::Unchecked, so the validation and code replies reach the caller with their status unread.
 * Register decides the outcome in its body hook instead: it parses the raw reply a second time as
 * an account, fails on an unreadable reply, toasts a refusal and hands control back through
 * onRefused, and on success stores the global account before the value goes out.
 */
#include "core/api/ZTApiSignupService.h"

#include "core/Constant.h"
#include "core/model/ZTAccount.h"
#include "core/ui/ZTHub.h"
#include "platform/foundation/Dispatch.h"

namespace {

// Only cancellable and the parse term are set; the other terms keep the operation's defaults.
constexpr ZTOperationTerms kSignupTerms{.cancellable = true,
                                        .parse = ZTOperationTerms::Parse::Unchecked};

}  // namespace

platform::Signal<std::shared_ptr<ZTBaseResponseModel>>
ZTApiSignupService::apiValidIdentitySignalWithStudentNumber(const QString& studentNumber,
                                                            const QString& identity) {
    ZTOperationRequest request;
    request.method = ZTHTTPMethod::POST;
    request.name = QStringLiteral("ValidateIdentity");
    request.parameters = {{QStringLiteral("StudentNo"), studentNumber},
                          {QStringLiteral("IDCard"), identity}};
    return operation<ZTBaseResponseModel>(request, kSignupTerms);
}

platform::Signal<std::shared_ptr<ZTBaseResponseModel>>
ZTApiSignupService::apiRegisterCodeSignalWithPhone(const QString& phone) {
    ZTOperationRequest request;
    request.method = ZTHTTPMethod::POST;
    request.name = QStringLiteral("SendCode");
    request.parameters = {{QStringLiteral("PhoneNumber"), phone}, {QStringLiteral("Type"), 0}};
    return operation<ZTBaseResponseModel>(request, kSignupTerms);
}

platform::Signal<std::shared_ptr<ZTSignupResponse>> ZTApiSignupService::apiRegisterWithSubmitModel(
    const QVariantMap& submit, const QObject* owner, std::function<void()> onRefused) {
    ZTOperationRequest request;
    request.method = ZTHTTPMethod::POST;
    request.name = QStringLiteral("Register");
    request.parameters = submit;

    using Ptr = std::shared_ptr<ZTSignupResponse>;
    Hooks<ZTSignupResponse> hooks;
    hooks.onBody = [owner, onRefused = std::move(onRefused)](const QByteArray& body, const Ptr&,
                                                             const platform::Subscriber<Ptr>& sub) {
        // The account of the reply's top-level keys decides: its status, and on success it is
        // the account of this run.
        platform::Error parseError;
        // Parsed from the raw body as a ZTAccount, apart from the ZTSignupResponse the operation
        // parses; only this account decides the outcome and becomes the global account.
        auto account = platform::fromJson<ZTAccount>(body, &parseError);
        if (!account) {
            // The screen waits for a value or an error: say that the reply was unreadable rather
            // than leave it waiting.
            platform::log(parseError.debugString());
            sub.sendError(
                platform::Error(unreadableRegisterReplyText(), parseError.code,
                                {{QStringLiteral("orginal"), QVariant::fromValue(parseError)}}));
            // False after sendError keeps the operation from also delivering the parsed response.
            return false;
        }
        // A refusal sends neither a value nor an error: the toast and onRefused are the only signs
        // that the request ended.
        if (account->status != 0) {
            ZTHub::toast(account->msg);
            // onRefused is queued on the main thread with owner, so it runs after the toast call
            // and not at all once owner is gone.
            if (onRefused) platform::dispatch::main(owner, onRefused);
            return false;
        }
        // Set before returning true, so a subscriber that receives the value already finds this
        // account as the global one.
        Constant::setGlobalAccount(account);
        return true;
    };
    return operation<ZTSignupResponse>(request, kSignupTerms, hooks);
}
