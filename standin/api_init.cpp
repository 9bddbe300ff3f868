// Version and Init: where the API lives, which app versions it accepts, and the session.

#include "standin/Accounts.h"
#include "standin/Db.h"
#include "standin/Registry.h"
#include "standin/Server.h"
#include "standin/Sessions.h"

namespace standin {

namespace {

// A knob holding a text, or `computed` while the knob is left empty.
QString textKnob(const Server& server, const QString& key, const QString& computed) {
    const QString value = server.knob(key).toString();
    return value.isEmpty() ? computed : value;
}

Reply version(Context& c) {
    const Server& s = c.server;
    return Reply::json(QJsonObject{
        {"BaseAddress", textKnob(s, "baseAddress", s.apiBase())},
        {"LastVersion", s.knob("lastVersion")},
        {"MinVersion", s.knob("minVersion")},
        {"UpdateAddress", textKnob(s, "updateAddress", s.webBase() + "/web/update")},
    });
}

// Resumes the session the "SID" header names, or opens a new one.
Reply init(Context& c) {
    const Session session = c.session ? *c.session : sessions::create(c.db);
    if (c.form.contains("JPustID")) sessions::setPushId(c.db, session.sid, c.form.value("JPustID"));

    const QString web = c.server.webBase();
    QJsonObject reply{
        {"SessionID", session.sid},
        {"Logon", false},
        {"SchoolSSID", c.server.knob("schoolSSID")},
        {"UnicomSSID", c.server.knob("unicomSSID")},
        {"AboutAddress", web + "/web/about"},
        {"AgreementAddress", web + "/web/agreement"},
        {"SchoolWIFIGuideAddress", web + "/web/guide/school"},
        {"UnicomWIFIGuideAddress", web + "/web/guide/unicom"},
        {"Status", 0},
        {"Msg", QString()},
    };
    if (session.signedIn()) {
        const QVariantMap account = accounts::byId(c.db, session.accountId);
        if (!account.isEmpty()) {
            reply.insert("Logon", true);
            reply.insert("Account", accounts::toJson(account));
        }
    }
    return Reply::json(reply);
}

}  // namespace

STANDIN_AREA(init) {
    r.knob("lastVersion", 2.1);
    r.knob("minVersion", 1.0);
    r.knob("updateAddress", QString());  // empty: <web>/web/update
    r.knob("baseAddress", QString());    // empty: http://<announce>:<port>/api
    r.knob("schoolSSID", QStringLiteral("CAMPUS-SCHOOL"));
    r.knob("unicomSSID", QStringLiteral("CAMPUS-UNICOM"));

    r.op("Version", GET, version);
    r.op("Init", POST, init);
}

}  // namespace standin
