// The stand-in's sign-in, sign-up and recovery state (SMS codes, the student roster, accounts)
// and the Home and Life content it serves from the sample data.

#include <gtest/gtest.h>
#include <httplib.h>

#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>

#include "tests/support/StandIn.h"

using zt::test::StandIn;

namespace {

// Both digests are sent as PasswordX or NewPasswordX exactly as written, so the service only ever
// receives these 32-hex-digit strings; kMd5New is what recovery sets and what the wrong-password
// Login uses.
const char* kMd5Old = "e10adc3949ba59abbe56e057f20f883e";  // "123456"
const char* kMd5New = "e80b5017098950fc58aad83c8c14978e";  // "abcdef"

// Each test builds a fresh StandIn and a client on its port; SetUp opens one session with Init,
// and post sends that SID on every call, so all operations in a test act on the same session.
class StandInAccounts : public ::testing::Test {
protected:
    // Posts the form to /api/<op> with the fixture's SID header. A failed request or a non-200
    // status is recorded against the op name. A failed request returns an empty object, so later
    // value() lookups see missing keys instead of dereferencing a null result.
    QJsonObject post(const char* op, const httplib::Params& form) {
        httplib::Headers headers{{"SID", sid}};
        httplib::Result r = client.Post((std::string("/api/") + op).c_str(), headers, form);
        EXPECT_TRUE(r) << op;
        if (!r) return {};
        EXPECT_EQ(r->status, 200) << op;
        return QJsonDocument::fromJson(QByteArray::fromStdString(r->body)).object();
    }
    // Sends no SID header, so these reads run without the session. The body is parsed as a JSON
    // object, and an unreachable service gives an empty object.
    QJsonObject get(const std::string& pathAndQuery) {
        httplib::Result r = client.Get(pathAndQuery.c_str());
        EXPECT_TRUE(r && r->status == 200) << pathAndQuery;
        return r ? QJsonDocument::fromJson(QByteArray::fromStdString(r->body)).object()
                 : QJsonObject();
    }
    // A missing Status, as after a failed request, reads as -1, so it cannot be mistaken for 0
    // (accepted) or 1 (refused).
    int status(const char* op, const httplib::Params& form) {
        return post(op, form).value("Status").toInt(-1);
    }
    // Reads the code the service last issued for that phone straight from the StandIn, not over
    // HTTP, so the test can supply the real code.
    std::string code(const QString& phone) { return standin.lastCode(phone).toStdString(); }
    // Init on the fixture's existing SID reports, through Logon, whether that session is currently
    // signed in.
    bool logon() { return post("Init", {}).value("Logon").toBool(); }

    StandIn standin;
    // Declared after standin because members are built in declaration order, so port() is ready
    // when the client is constructed.
    httplib::Client client{"127.0.0.1", standin.port()};
    // Empty until SetUp stores the SessionID from Init.
    std::string sid;
    // A session of our own, as the application opens one with Init.
    void SetUp() override { sid = post("Init", {}).value("SessionID").toString().toStdString(); }
};

}  // namespace

// Runs the full sign-up path in order (code, code check, student check, Register), then signs out
// and back in with both kinds of identity.
TEST_F(StandInAccounts, SignUpWithCodeAndStudentCheckThenSignIn) {
    const QString phone = "13912345678";
    // A registered phone gets no sign-up code; a new one does, six digits, in the log.
    EXPECT_EQ(status("SendCode", {{"PhoneNumber", StandIn::kSamplePhone}, {"Type", "0"}}), 1);
    // A number too short to be a phone is also refused with Status 1.
    EXPECT_EQ(status("SendCode", {{"PhoneNumber", "1391234"}, {"Type", "0"}}), 1);
    // ASSERT, because every later step needs a code to have been sent to this phone.
    ASSERT_EQ(status("SendCode", {{"PhoneNumber", phone.toStdString()}, {"Type", "0"}}), 0);
    const std::string c = code(phone);
    ASSERT_EQ(c.size(), 6u);

    // Guesses a fixed code. The expected Status flips if the real code happens to be 000000, so
    // the test cannot fail by chance.
    EXPECT_EQ(status("ValidateCode", {{"PhoneNumber", phone.toStdString()}, {"Code", "000000"}}),
              c == "000000" ? 0 : 1);
    // Validating the right code does not use it up: Register below still accepts the same c.
    EXPECT_EQ(status("ValidateCode", {{"PhoneNumber", phone.toStdString()}, {"Code", c}}), 0);

    // The student check: the roster's last six characters of the ID card, not yet registered.
    EXPECT_EQ(status("ValidateIdentity", {{"StudentNo", "2015010003"}, {"IDCard", "150031"}}), 0);
    // A one-character change in the last six of the ID card is refused.
    EXPECT_EQ(status("ValidateIdentity", {{"StudentNo", "2015010003"}, {"IDCard", "150032"}}), 1);
    // This roster entry ends in a lowercase x, and the check accepts it in that form.
    EXPECT_EQ(status("ValidateIdentity", {{"StudentNo", "2015010004"}, {"IDCard", "08004x"}}), 0);
    // The sample student number is already registered, so it is refused with Status 1 and its own
    // message, even with an ID suffix given.
    const QJsonObject taken =
        post("ValidateIdentity", {{"StudentNo", StandIn::kSampleStudentNo}, {"IDCard", "010011"}});
    EXPECT_EQ(taken.value("Status").toInt(), 1);
    EXPECT_EQ(taken.value("Msg").toString(), "该学号已注册");

    // Register takes the student check, phone, code and password digest together. The reply
    // carries the phone at top level and, under Item, a profile filled from the roster entry for
    // 2015010003.
    const QJsonObject reg = post("Register", {{"StudentNo", "2015010003"},
                                              {"IDCard", "150031"},
                                              {"PhoneNumber", phone.toStdString()},
                                              {"Code", c},
                                              {"PasswordX", kMd5Old}});
    // Msg is streamed so that a refusal shows its reason.
    ASSERT_EQ(reg.value("Status").toInt(), 0) << reg.value("Msg").toString().toStdString();
    EXPECT_EQ(reg.value("MobilePhone").toString(), phone);
    EXPECT_EQ(reg.value("Item").toObject().value("Nickname").toString(), "李华");
    EXPECT_EQ(reg.value("Item").toObject().value("SchoolName").toString(), "示例大学");
    EXPECT_TRUE(logon());  // Register signs the session in

    // The code is used up, the phone taken.
    EXPECT_EQ(status("Register", {{"StudentNo", ""},
                                  {"IDCard", ""},
                                  {"PhoneNumber", phone.toStdString()},
                                  {"Code", c},
                                  {"PasswordX", kMd5Old}}),
              1);

    // Logout keeps the SID usable, but Init then reports it as not signed in.
    ASSERT_EQ(status("Logout", {}), 0);
    EXPECT_FALSE(logon());
    // Type 0 signs in by phone; Type 1 below signs in by student number. Both reach the account
    // Register created.
    EXPECT_EQ(
        status("Login", {{"Identity", phone.toStdString()}, {"PasswordX", kMd5Old}, {"Type", "0"}}),
        0);
    EXPECT_EQ(status("Login", {{"Identity", "2015010003"}, {"PasswordX", kMd5Old}, {"Type", "1"}}),
              0);
    EXPECT_TRUE(logon());
    // A wrong password for a known identity gets Status 1 and a message naming account or password
    // together, without saying which one failed.
    const QJsonObject wrong =
        post("Login", {{"Identity", "2015010003"}, {"PasswordX", kMd5New}, {"Type", "1"}});
    EXPECT_EQ(wrong.value("Status").toInt(), 1);
    EXPECT_EQ(wrong.value("Msg").toString(), "账号或密码错误");
}

// Empty StudentNo and IDCard skip the roster check, so a phone and its code alone are enough to
// register.
TEST_F(StandInAccounts, SignUpWithoutTheStudentCheck) {
    const std::string phone = "13700000077";
    ASSERT_EQ(status("SendCode", {{"PhoneNumber", phone}, {"Type", "0"}}), 0);
    const QJsonObject reg = post("Register", {{"StudentNo", ""},
                                              {"IDCard", ""},
                                              {"PhoneNumber", phone},
                                              {"Code", code(QString::fromStdString(phone))},
                                              {"PasswordX", kMd5Old}});
    ASSERT_EQ(reg.value("Status").toInt(), 0);
    // With no roster entry behind it, the new account's Item still carries the registering phone.
    EXPECT_EQ(reg.value("Item").toObject().value("MobilePhone").toString().toStdString(), phone);
}

// Type 1 asks for a recovery code, which only an already registered phone receives. This is the
// reverse of the Type 0 sign-up rule.
TEST_F(StandInAccounts, RecoveryResetsThePassword) {
    EXPECT_EQ(status("SendCode", {{"PhoneNumber", "13912345678"}, {"Type", "1"}}), 1);  // unknown
    ASSERT_EQ(status("SendCode", {{"PhoneNumber", StandIn::kSamplePhone}, {"Type", "1"}}), 0);
    const std::string c = code(StandIn::kSamplePhone);
    // Picks a code that must differ from c: 222222 when c is 111111, otherwise 111111. A wrong
    // code is refused.
    EXPECT_EQ(status("ForgetPassword", {{"PhoneNumber", StandIn::kSamplePhone},
                                        {"Code", c == "111111" ? "222222" : "111111"},
                                        {"NewPasswordX", kMd5New}}),
              1);
    ASSERT_EQ(
        status("ForgetPassword",
               {{"PhoneNumber", StandIn::kSamplePhone}, {"Code", c}, {"NewPasswordX", kMd5New}}),
        0);
    // After the reset, Login with the old digest is refused and Login with the new one succeeds.
    EXPECT_EQ(status("Login",
                     {{"Identity", StandIn::kSamplePhone}, {"PasswordX", kMd5Old}, {"Type", "0"}}),
              1);
    EXPECT_EQ(status("Login",
                     {{"Identity", StandIn::kSamplePhone}, {"PasswordX", kMd5New}, {"Type", "0"}}),
              0);
    // The log shows the code but never the password.
    EXPECT_FALSE(standin.logText().contains(kMd5New));
}

// All reads here go through get, without a session. Slides and links are chosen by Type, and lists
// are capped by pageSize.
TEST_F(StandInAccounts, HomeAndLifeContentFromTheSampleData) {
    const QJsonArray homeSlides = get("/api/Slide?Type=0").value("Items").toArray();
    const QJsonArray lifeSlides = get("/api/Slide?Type=1").value("Items").toArray();
    ASSERT_EQ(homeSlides.size(), 3);
    EXPECT_EQ(lifeSlides.size(), 2);
    // QJsonObject keeps its keys sorted, so keys() compares the exact field set in alphabetical
    // order.
    EXPECT_EQ(homeSlides[0].toObject().keys(), (QStringList{"ImagePath", "Url"}));

    // pageSize=10 returns all 8 home links, while pageSize=3 below cuts the list to three.
    const QJsonArray ext = get("/api/WebExtension?pageSize=10").value("Items").toArray();
    ASSERT_EQ(ext.size(), 8);
    EXPECT_EQ(ext[0].toObject().keys(), (QStringList{"ImagePath", "Name", "Url"}));
    EXPECT_EQ(ext[0].toObject().value("Name").toString(), "图书馆");
    EXPECT_EQ(get("/api/WebExtension?pageSize=3").value("Items").toArray().size(), 3);
    // Type=1 selects the four Life links; no pageSize is given.
    const QJsonArray life = get("/api/WebExtension?Type=1").value("Items").toArray();
    ASSERT_EQ(life.size(), 4);
    EXPECT_EQ(life[0].toObject().value("Name").toString(), "快递查询");

    const QJsonObject newsReply = get("/api/GetNewsList?pageSize=10");
    EXPECT_EQ(newsReply.keys(), QStringList{"Items"});  // no envelope
    const QJsonArray news = newsReply.value("Items").toArray();
    ASSERT_EQ(news.size(), 10);
    EXPECT_EQ(news[0].toObject().keys(), (QStringList{"From", "ID", "Time", "Title", "Url"}));
    // Times are compared as strings. That orders them correctly only while they all share one
    // fixed-width format.
    for (int i = 1; i < news.size(); ++i) {  // newest first
        EXPECT_GE(news[i - 1].toObject().value("Time").toString(),
                  news[i].toObject().value("Time").toString());
    }

    // The pictures and pages they name are served.
    const QUrl image(homeSlides[0].toObject().value("ImagePath").toString());
    // Keeps only the path and query of the handed-out URL and asks this client's server for them,
    // whatever host the URL names.
    httplib::Result png = client.Get((image.path() + "?" + image.query()).toStdString().c_str());
    ASSERT_TRUE(png && png->status == 200);
    // A null QImage would mean the bytes are not a picture Qt can decode.
    EXPECT_FALSE(QImage::fromData(QByteArray::fromStdString(png->body)).isNull());
    const QJsonObject first = news[0].toObject();
    const QUrl article(first.value("Url").toString());
    httplib::Result page =
        client.Get((article.path() + "?" + article.query()).toStdString().c_str());
    ASSERT_TRUE(page && page->status == 200);
    // The article page is tied to its list entry by containing that entry's Title.
    EXPECT_TRUE(QString::fromStdString(page->body).contains(first.value("Title").toString()));
}
