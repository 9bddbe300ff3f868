// Sign-in, sign-out, sign-up and password recovery: the student roster the sign-up checks
// against, the SMS codes (written to the log, where tests read them) and the accounts.

#include <QDateTime>
#include <QRandomGenerator>
#include <QRegularExpression>

#include "standin/Accounts.h"
#include "standin/Db.h"
#include "standin/Registry.h"
#include "standin/Server.h"
#include "standin/Sessions.h"

namespace standin {

namespace {

// These are the values stored in `sms_codes.type`. A code stays usable for 600 seconds.
constexpr int kCodeTypeSignup = 0;
constexpr int kCodeTypeRecovery = 1;
constexpr qint64 kCodeLifetimeSecs = 10 * 60;

// Matches exactly 11 digits starting with 1, such as "12345678901". A leading "+" or a space
// fails.
bool isPhoneNumber(const QString& text) {
    static const QRegularExpression re(QStringLiteral("^1\\d{10}$"));
    return re.match(text).hasMatch();
}

// Looks up the roster by student number and returns an empty map for an unknown one.
QVariantMap studentOf(Db& db, const QString& studentNo) {
    return db.one(QStringLiteral("SELECT * FROM students WHERE student_no = ?"), {studentNo});
}

// The ID card check of the sign-up: the student gives the last six characters of the card.
bool identityMatches(const QVariantMap& student, const QString& identity) {
    // The given text must be exactly six characters long and equal the card's last six, ignoring
    // case, so a card ending in "X" also matches "x".
    const QString card = student.value("id_card").toString();
    return identity.size() == 6 && card.right(6).compare(identity, Qt::CaseInsensitive) == 0;
}

// The newest code sent to the phone that is still valid (of one type, or of any with -1).
QVariantMap liveCode(Db& db, const QString& phone, int type) {
    // A code is live if it was created at or after now minus 600 s: one sent 599 s ago is live,
    // one sent 601 s ago is not.
    const qint64 since = QDateTime::currentSecsSinceEpoch() - kCodeLifetimeSecs;
    // Type -1 accepts a code of either type. In both branches only the newest unused row is
    // returned, so sending a new code makes the older unexpired ones unusable.
    if (type < 0) {
        return db.one(QStringLiteral("SELECT * FROM sms_codes WHERE phone = ? AND used = 0 AND "
                                     "created_at >= ? ORDER BY id DESC LIMIT 1"),
                      {phone, since});
    }
    return db.one(QStringLiteral("SELECT * FROM sms_codes WHERE phone = ? AND type = ? AND "
                                 "used = 0 AND created_at >= ? ORDER BY id DESC LIMIT 1"),
                  {phone, type, since});
}

// An empty given code never matches, and neither does an empty row when no live code exists.
bool codeMatches(const QVariantMap& code, const QString& given) {
    return !code.isEmpty() && !given.isEmpty() && code.value("code").toString() == given;
}

// Marks the code as consumed so that `liveCode()` no longer returns it.
void useCode(Db& db, const QVariantMap& code) {
    db.run(QStringLiteral("UPDATE sms_codes SET used = 1 WHERE id = ?"), {code.value("id")});
}

// Credentials are checked before the session, so a wrong password gets the credentials error even
// without a session. On success, the session is bound to the account.
Reply login(Context& c) {
    const QString identity = c.param("Identity").trimmed();
    const QString password = c.param("PasswordX");
    if (identity.isEmpty() || password.isEmpty())
        return Reply::envelope(1, QStringLiteral("请输入账号和密码"));
    // Type 1 looks the account up by student number. The default "0", any other number, and text
    // that is not a number all fall back to a phone lookup.
    const int type = c.param("Type", "0").toInt();
    const QVariantMap row =
        type == 1 ? accounts::byStudentNo(c.db, identity) : accounts::byPhone(c.db, identity);
    if (row.isEmpty() || !accounts::passwordMatches(row, password))
        return Reply::envelope(1, QStringLiteral("账号或密码错误"));
    if (!c.session) return Reply::envelope(1, QStringLiteral("会话已失效，请重新打开应用"));
    sessions::setAccount(c.db, c.session->sid, row.value("account_id").toString());
    return Reply::json(accounts::toJson(row));
}

// Only unbinds the account and keeps the session. The reply is a success even when there is no
// session.
Reply logout(Context& c) {
    if (c.session) sessions::setAccount(c.db, c.session->sid, QString());
    return Reply::envelope(0, QStringLiteral("已退出登录"));
}

// Only checks and stores nothing. `registerAccount()` repeats the same checks on its own.
Reply validateIdentity(Context& c) {
    const QString studentNo = c.param("StudentNo").trimmed();
    const QVariantMap student = studentOf(c.db, studentNo);
    if (student.isEmpty() || !identityMatches(student, c.param("IDCard").trimmed()))
        return Reply::envelope(1, QStringLiteral("学号或身份证号不正确"));
    if (!accounts::byStudentNo(c.db, studentNo).isEmpty())
        return Reply::envelope(1, QStringLiteral("该学号已注册"));
    return Reply::envelope(0, QStringLiteral("验证成功"));
}

// The checks run in order: phone format, then whether the phone is known for the type, then
// whether the type is valid. A type such as 5 passes the first two and fails only at the third.
Reply sendCode(Context& c) {
    const QString phone = c.param("PhoneNumber").trimmed();
    const int type = c.param("Type", "0").toInt();
    if (!isPhoneNumber(phone)) return Reply::envelope(1, QStringLiteral("手机号格式不正确"));
    const bool known = !accounts::byPhone(c.db, phone).isEmpty();
    if (type == kCodeTypeSignup && known)
        return Reply::envelope(1, QStringLiteral("该手机号已注册"));
    if (type == kCodeTypeRecovery && !known)
        return Reply::envelope(1, QStringLiteral("该手机号尚未注册"));
    if (type != kCodeTypeSignup && type != kCodeTypeRecovery)
        return Reply::envelope(1, QStringLiteral("参数错误"));
    // `bounded()` gives 0 to 999999, which is zero-padded to six digits, so 42 becomes "000042".
    const QString code =
        QStringLiteral("%1").arg(QRandomGenerator::system()->bounded(1000000), 6, 10, QChar('0'));
    // Each send adds a new row. Older rows stay in the table, but `liveCode()` reads only the
    // newest.
    c.db.run(
        QStringLiteral("INSERT INTO sms_codes (phone, code, type, created_at) VALUES (?, ?, ?, ?)"),
        {phone, code, type, QDateTime::currentSecsSinceEpoch()});
    // No SMS gateway here: the code goes to the log, where a developer or a test reads it.
    c.server.log(QStringLiteral("SMS code %1 to %2 type %3").arg(code, phone).arg(type));
    return Reply::envelope(0, QStringLiteral("验证码已发送"));
}

// Checking does not consume the code, so the same code can still be used by Register or
// ForgetPassword afterwards.
Reply validateCode(Context& c) {
    const QString phone = c.param("PhoneNumber").trimmed();
    if (!codeMatches(liveCode(c.db, phone, -1), c.param("Code").trimmed()))
        return Reply::envelope(1, QStringLiteral("验证码错误或已过期"));
    return Reply::envelope(0, QStringLiteral("验证成功"));
}

// The checks run in order: phone format, password, sign-up code, then phone not yet registered.
// The code is consumed only after the account exists, so any failure before that leaves it usable.
Reply registerAccount(Context& c) {
    const QString phone = c.param("PhoneNumber").trimmed();
    const QString studentNo = c.param("StudentNo").trimmed();
    const QString password = c.param("PasswordX");
    if (!isPhoneNumber(phone)) return Reply::envelope(1, QStringLiteral("手机号格式不正确"));
    if (password.isEmpty()) return Reply::envelope(1, QStringLiteral("请设置密码"));
    const QVariantMap code = liveCode(c.db, phone, kCodeTypeSignup);
    if (!codeMatches(code, c.param("Code").trimmed()))
        return Reply::envelope(1, QStringLiteral("验证码错误或已过期"));
    if (!accounts::byPhone(c.db, phone).isEmpty())
        return Reply::envelope(1, QStringLiteral("该手机号已注册"));

    // The default nickname ends with the last four digits of the phone. A roster student's name
    // replaces it below.
    QVariantMap fields{{"phone", phone},
                       {"nickname", QStringLiteral("同学%1").arg(phone.right(4))},
                       {"gender", 0}};
    // A student who skipped the student check signs up with empty "StudentNo" and "IDCard".
    if (!studentNo.isEmpty()) {
        const QVariantMap student = studentOf(c.db, studentNo);
        if (student.isEmpty() || !identityMatches(student, c.param("IDCard").trimmed()))
            return Reply::envelope(1, QStringLiteral("学号或身份证号不正确"));
        if (!accounts::byStudentNo(c.db, studentNo).isEmpty())
            return Reply::envelope(1, QStringLiteral("该学号已注册"));
        fields.insert({{"student_no", studentNo},
                       {"id_card", student.value("id_card")},
                       {"nickname", student.value("name")},
                       {"school", student.value("school")},
                       {"department", student.value("department")},
                       {"profession", student.value("profession")},
                       {"grade", student.value("grade")}});
    }
    // The session, if there is one, is bound to the new account, just as `login()` would do.
    const QString id = accounts::create(c.db, fields, password);
    useCode(c.db, code);
    if (c.session) sessions::setAccount(c.db, c.session->sid, id);
    const QJsonObject account = accounts::toJson(accounts::byId(c.db, id));
    // The account at the top level (the client reads its status from there) and as "Item".
    QJsonObject reply = account;
    reply.insert("Msg", QStringLiteral("注册成功"));
    reply.insert("Item", account);
    return Reply::json(reply);
}

// The new password is checked only after the code has matched. The code is consumed after the
// password has been set, so an empty new password leaves the code usable.
Reply forgetPassword(Context& c) {
    const QString phone = c.param("PhoneNumber").trimmed();
    const QString password = c.param("NewPasswordX");
    const QVariantMap account = accounts::byPhone(c.db, phone);
    if (account.isEmpty()) return Reply::envelope(1, QStringLiteral("该手机号尚未注册"));
    const QVariantMap code = liveCode(c.db, phone, kCodeTypeRecovery);
    if (!codeMatches(code, c.param("Code").trimmed()))
        return Reply::envelope(1, QStringLiteral("验证码错误或已过期"));
    if (password.isEmpty()) return Reply::envelope(1, QStringLiteral("请设置新密码"));
    accounts::setPassword(c.db, account.value("account_id").toString(), password);
    useCode(c.db, code);
    return Reply::envelope(0, QStringLiteral("密码已重置"));
}

}  // namespace

STANDIN_AREA(signup) {
    // The school's roster: who may sign up as a student, with the card the check compares.
    r.schema(
        QStringLiteral("CREATE TABLE IF NOT EXISTS students ("
                       " student_no TEXT PRIMARY KEY,"
                       " id_card TEXT NOT NULL,"
                       " name TEXT NOT NULL,"
                       " school TEXT, department TEXT, profession TEXT, grade TEXT)"));
    // INSERT OR IGNORE keeps any existing row with the same student number, so rerunning the seed
    // changes nothing. Every seeded student gets the same school.
    r.seed([](Server&, Db& db) {
        struct Student {
            const char* no;
            const char* card;
            const char* name;
            const char* department;
            const char* profession;
            const char* grade;
        };
        static const Student roster[] = {
            {"2015010001", "110101199501010011", "小明", "计算机学院", "软件工程", "2015"},
            {"2015010002", "110101199502020022", "小红", "计算机学院", "软件工程", "2015"},
            {"2015010003", "320102199603150031", "李华", "经济管理学院", "会计学", "2015"},
            {"2015010004", "44030519960708004X", "王芳", "外国语学院", "英语", "2015"},
            {"2016020005", "510104199709120057", "张伟", "机械工程学院", "机械设计", "2016"},
            {"2016020006", "330106199711250066", "刘洋", "土木工程学院", "土木工程", "2016"},
        };
        for (const Student& s : roster) {
            db.run(QStringLiteral("INSERT OR IGNORE INTO students (student_no, id_card, name, "
                                  "school, department, profession, grade) "
                                  "VALUES (?, ?, ?, ?, ?, ?, ?)"),
                   {QString::fromUtf8(s.no), QString::fromUtf8(s.card), QString::fromUtf8(s.name),
                    QStringLiteral("示例大学"), QString::fromUtf8(s.department),
                    QString::fromUtf8(s.profession), QString::fromUtf8(s.grade)});
        }
    });

    // All sign-up and sign-in operations are registered as POST.
    r.op("Login", POST, login);
    r.op("Logout", POST, logout);
    r.op("ValidateIdentity", POST, validateIdentity);
    r.op("SendCode", POST, sendCode);
    r.op("ValidateCode", POST, validateCode);
    r.op("Register", POST, registerAccount);
    r.op("ForgetPassword", POST, forgetPassword);
}

}  // namespace standin
