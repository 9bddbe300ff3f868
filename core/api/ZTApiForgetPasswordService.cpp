/*
 * Builds the three recovery requests as POST operations through the base service's operation, each
 * parsed as a ZTBaseResponseModel without checking. The two code steps share terms that start them
 * as soon as they are made. The password step differs only in waiting for a subscriber and
 * wrapping its failures. post fills in the method, name and parameters and leaves every other
 * request field at its default.
 */
#include "core/api/ZTApiForgetPasswordService.h"

namespace {

using Model = ZTBaseResponseModel;

// The code checks go out at once and pass their failures on; the new password waits for its
// subscriber and wraps them.
constexpr ZTOperationTerms kCodeTerms{.start = ZTOperationTerms::Start::AtOnce,
                                      .cancellable = true,
                                      .parse = ZTOperationTerms::Parse::Unchecked};
// No start is given here, so the default applies, which the header describes as starting on first
// subscription.
constexpr ZTOperationTerms kPasswordTerms{.cancellable = true,
                                          .failures = ZTOperationTerms::Failures::Wrapped,
                                          .parse = ZTOperationTerms::Parse::Unchecked};

ZTOperationRequest post(const QString& name, const QVariantMap& parameters) {
    ZTOperationRequest request;
    request.method = ZTHTTPMethod::POST;
    request.name = name;
    request.parameters = parameters;
    return request;
}

}  // namespace

platform::Signal<std::shared_ptr<ZTBaseResponseModel>>
ZTApiForgetPasswordService::apiRegisterCodeSignalWithPhone(const QString& phone) {
    return operation<Model>(
        post(QStringLiteral("SendCode"), {{QStringLiteral("PhoneNumber"), phone},
                                          {QStringLiteral("Type"), QStringLiteral("1")}}),
        kCodeTerms);
}

platform::Signal<std::shared_ptr<ZTBaseResponseModel>>
ZTApiForgetPasswordService::apiValidIdentityPhoneNumber(const QString& phone,
                                                        const QString& identity) {
    return operation<Model>(
        post(QStringLiteral("ValidateCode"),
             {{QStringLiteral("PhoneNumber"), phone}, {QStringLiteral("Code"), identity}}),
        kCodeTerms);
}

platform::Signal<std::shared_ptr<ZTBaseResponseModel>>
ZTApiForgetPasswordService::apiValidIdentityPhoneNumber(const QString& phone,
                                                        const QString& identity,
                                                        const QString& newPassword) {
    // The new password is sent as given; hashing it with ZTCommonUtil::md5HexDigest is the
    // caller's step.
    return operation<Model>(
        post(QStringLiteral("ForgetPassword"), {{QStringLiteral("PhoneNumber"), phone},
                                                {QStringLiteral("Code"), identity},
                                                {QStringLiteral("NewPasswordX"), newPassword}}),
        kPasswordTerms);
}
