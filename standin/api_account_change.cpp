// Changes a signed-in student makes to the account: the password ("UpdatePassword") and the
// phone number ("ChangePhoneNumber", with an SMS code sent by "SendCode" of type 0), and the
// store-review account.

#include <QCryptographicHash>
#include <QDateTime>

#include "standin/Accounts.h"
#include "standin/Db.h"
#include "standin/Registry.h"
#include "standin/Server.h"

namespace standin {

namespace {

// The number the store's reviewers sign in with (the application's setting "review/phone").
constexpr const char* kReviewPhone = "17749125530";
// Codes older than this are refused.
constexpr qint64 kCodeLifetimeSecs = 10 * 60;

QString md5Hex(const QString& text) {
    return QString::fromLatin1(
        QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Md5).toHex());
}

// The signed-in account of the request, or an empty map.
QVariantMap signedInAccount(Context& c) {
    if (!c.signedIn()) return {};
    return accounts::byId(c.db, c.session->accountId);
}

Reply updatePassword(Context& c) {
    const QVariantMap account = signedInAccount(c);
    if (account.isEmpty()) return Reply::envelope(1, kSignInFirst);
    const QString oldMd5 = c.param(QStringLiteral("OidPasswordX"));
    const QString newMd5 = c.param(QStringLiteral("NewPasswordX"));
    if (newMd5.isEmpty()) return Reply::envelope(2, QStringLiteral("新密码不能为空"));
    if (!accounts::passwordMatches(account, oldMd5))
        return Reply::envelope(3, QStringLiteral("原密码错误"));
    const QString accountId = account.value(QStringLiteral("account_id")).toString();
    accounts::setPassword(c.db, accountId, newMd5);
    // A new password ends every session of the account: the next Init opens a new one.
    c.db.run(QStringLiteral("DELETE FROM sessions WHERE account_id = ?"), {accountId});
    c.server.log(QStringLiteral("UpdatePassword account=%1").arg(accountId));
    return Reply::envelope(0, QString());
}

Reply changePhoneNumber(Context& c) {
    const QVariantMap account = signedInAccount(c);
    if (account.isEmpty()) return Reply::envelope(1, kSignInFirst);
    const QString phone = c.param(QStringLiteral("PhoneNumber"));
    const QString code = c.param(QStringLiteral("Code"));
    if (phone.isEmpty() || code.isEmpty()) return Reply::envelope(2, QStringLiteral("参数错误"));
    const QVariantMap taken = accounts::byPhone(c.db, phone);
    if (!taken.isEmpty() &&
        taken.value(QStringLiteral("account_id")) != account.value(QStringLiteral("account_id")))
        return Reply::envelope(4, QStringLiteral("该手机号码已被使用"));
    // The latest unused sign-up code (type 0) sent to the new number.
    const QVariantMap sent = c.db.one(
        QStringLiteral("SELECT id, code, created_at FROM sms_codes"
                       " WHERE phone = ? AND type = 0 AND used = 0 ORDER BY id DESC LIMIT 1"),
        {phone});
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    if (sent.isEmpty() || sent.value(QStringLiteral("code")).toString() != code ||
        now - sent.value(QStringLiteral("created_at")).toLongLong() > kCodeLifetimeSecs)
        return Reply::envelope(3, QStringLiteral("验证码错误"));
    c.db.run(QStringLiteral("UPDATE sms_codes SET used = 1 WHERE id = ?"),
             {sent.value(QStringLiteral("id"))});
    c.db.run(QStringLiteral("UPDATE accounts SET phone = ? WHERE account_id = ?"),
             {phone, account.value(QStringLiteral("account_id"))});
    c.server.log(QStringLiteral("ChangePhoneNumber account=%1")
                     .arg(account.value(QStringLiteral("account_id")).toString()));
    return Reply::envelope(0, QString());
}

}  // namespace

STANDIN_AREA(account_change) {
    r.seed([](Server&, Db& db) {
        if (!accounts::byPhone(db, kReviewPhone).isEmpty()) return;
        accounts::create(db,
                         QVariantMap{{"account_id", "10009"},
                                     {"phone", kReviewPhone},
                                     {"student_no", "2015019999"},
                                     {"id_card", "110101199009090099"},
                                     {"nickname", QStringLiteral("审核")},
                                     {"gender", 0},
                                     {"school", QStringLiteral("示例大学")},
                                     {"department", QStringLiteral("计算机学院")},
                                     {"profession", QStringLiteral("软件工程")},
                                     {"grade", QStringLiteral("2015")}},
                         md5Hex(QString::fromLatin1(accounts::kSamplePassword)));
    });
    r.op(QStringLiteral("UpdatePassword"), POST, updatePassword);
    r.op(QStringLiteral("ChangePhoneNumber"), POST, changePhoneNumber);
}

}  // namespace standin
