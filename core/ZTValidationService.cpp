/*
 * Implements the form rules, most of them as length bounds on the typed text through lengthWithin,
 * where a null text always fails. The phone is checked against one anchored pattern. The register
 * code is a digit check plus a length check. The SSID rule compares the given name with the
 * network the phone is on when asked.
 */
#include "core/ZTValidationService.h"

#include <QRegularExpression>
#include <limits>

#include "core/ZTCommonUtil.h"

namespace {

bool lengthWithin(const QString& text, qsizetype min, qsizetype max) {
    return !text.isNull() && text.size() >= min && text.size() <= max;
}

// Stands for no upper bound, so the student number and period rules only require one character.
constexpr qsizetype kUnbounded = std::numeric_limits<qsizetype>::max();

}  // namespace

bool ZTValidationService::validPhone(const QString& phone) {
    // Anchored over the whole text: a "$" alone would also accept a trailing line break.
    static const QRegularExpression re(
        QRegularExpression::anchoredPattern(QStringLiteral("1[3578][0-9]{9}")));
    return !phone.isNull() && re.match(phone).hasMatch();
}

bool ZTValidationService::validRegisterCode(const QString& code) {
    // isPureInt allows a sign and white space, so "-12345" and " +1234" both pass: each is six
    // characters long.
    return ZTCommonUtil::isPureInt(code) && code.size() == 6;
}

bool ZTValidationService::validPassword(const QString& password) {
    return lengthWithin(password, 6, 8);
}

QString ZTValidationService::validPasswordToast() {
    return QStringLiteral("请输入6-8位密码");
}

bool ZTValidationService::validStudentNumber(const QString& number) {
    return lengthWithin(number, 1, kUnbounded);
}

bool ZTValidationService::validIdentity(const QString& identityTail) {
    return lengthWithin(identityTail, 6, 6);
}

bool ZTValidationService::validSchoolName(const QString& name) {
    return lengthWithin(name, 4, 20);
}

bool ZTValidationService::validSchoolPeriodTime(const QString& period) {
    return lengthWithin(period, 1, kUnbounded);
}

bool ZTValidationService::validNicknameWithName(const QString& name) {
    return lengthWithin(name, 1, 5);
}

bool ZTValidationService::validLabelNameWithName(const QString& name) {
    return lengthWithin(name, 1, 5);
}

bool ZTValidationService::validTopicCommentWithComment(const QString& comment) {
    return lengthWithin(comment, 1, kMaxCommentLength);
}

bool ZTValidationService::validSigntureWithSignture(const QString& signature) {
    return lengthWithin(signature, 1, kMaxSignatureLength);
}

bool ZTValidationService::validSSIDWithSSID(const QString& ssid) {
    if (ssid.isNull()) return false;
    const QVariantMap info = ZTCommonUtil::ssid();
    const auto it = info.find(QStringLiteral("SSID"));
    if (it == info.end()) return false;
    const QString current = it.value().toString();
    // A missing SSID entry or a null value fails, so every name fails while the phone is off WiFi.
    return !current.isNull() && current == ssid;
}

bool ZTValidationService::validICCID(const QString& iccid) {
    return lengthWithin(iccid, 20, 20);
}
