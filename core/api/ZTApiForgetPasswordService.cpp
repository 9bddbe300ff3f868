#include "core/api/ZTApiForgetPasswordService.h"

namespace {

using Model = ZTBaseResponseModel;

ZTOperationTerms terms(ZTOperationTerms::Start start, ZTOperationTerms::Failures failures) {
    ZTOperationTerms t;
    t.start = start;
    t.cancellable = true;
    t.failures = failures;
    t.parse = ZTOperationTerms::Parse::Unchecked;
    return t;
}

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
        terms(ZTOperationTerms::Start::AtOnce, ZTOperationTerms::Failures::PassedOn));
}

platform::Signal<std::shared_ptr<ZTBaseResponseModel>>
ZTApiForgetPasswordService::apiValidIdentityPhoneNumber(const QString& phone,
                                                        const QString& identity) {
    return operation<Model>(
        post(QStringLiteral("ValidateCode"),
             {{QStringLiteral("PhoneNumber"), phone}, {QStringLiteral("Code"), identity}}),
        terms(ZTOperationTerms::Start::AtOnce, ZTOperationTerms::Failures::PassedOn));
}

platform::Signal<std::shared_ptr<ZTBaseResponseModel>>
ZTApiForgetPasswordService::apiValidIdentityPhoneNumber(const QString& phone,
                                                        const QString& identity,
                                                        const QString& newPassword) {
    return operation<Model>(
        post(QStringLiteral("ForgetPassword"), {{QStringLiteral("PhoneNumber"), phone},
                                                {QStringLiteral("Code"), identity},
                                                {QStringLiteral("NewPasswordX"), newPassword}}),
        terms(ZTOperationTerms::Start::OnFirstSubscription, ZTOperationTerms::Failures::Wrapped));
}
