// The profile of the Me tab: personal fields, labels, education records, the region tree and
// the QR code picture.

#include <QBuffer>
#include <QCryptographicHash>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPainter>

#include "standin/Accounts.h"
#include "standin/Db.h"
#include "standin/Images.h"
#include "standin/Registry.h"
#include "standin/Server.h"

namespace standin {

namespace {

// Reads `c.session` without a check, so it may only be called after `c.signedIn()` has passed.
// Every handler below that uses it runs that check first.
QString account(const Context& c) {
    return c.session->accountId;
}

// A profile row of the account, made empty on first use.
QVariantMap profile(Db& db, const QString& accountId) {
    // `account_id` is the primary key of `profiles`, so INSERT OR IGNORE adds a row only the first
    // time and leaves an existing one unchanged. The update handlers call this before their UPDATE
    // because an UPDATE on a missing row changes nothing.
    db.run(QStringLiteral("INSERT OR IGNORE INTO profiles (account_id) VALUES (?)"), {accountId});
    return db.one(QStringLiteral("SELECT * FROM profiles WHERE account_id = ?"), {accountId});
}

// Province, city and area names of an area id; empty when it is not an area of the tree.
QStringList regionNames(Db& db, const QString& areaId) {
    // Walks area to city to province through `parent_id`. The `level = 3` condition makes a
    // province id, a city id, an unknown id or an empty string give no row.
    const QVariantMap row =
        db.one(QStringLiteral("SELECT a.name AS area, c.name AS city, p.name AS province"
                              " FROM regions a JOIN regions c ON c.id = a.parent_id"
                              " JOIN regions p ON p.id = c.parent_id"
                              " WHERE a.id = ? AND a.level = 3"),
               {areaId});
    // A non-empty result always holds three names in province, city, area order, which is what
    // `personal()` indexes as 0, 1 and 2.
    if (row.isEmpty()) return {};
    return {row.value("province").toString(), row.value("city").toString(),
            row.value("area").toString()};
}

// The label id goes out as a decimal string, and the colour goes out as three separate integer
// channels.
QJsonObject labelJson(const QVariantMap& row) {
    return QJsonObject{{"ID", QString::number(row.value("id").toLongLong())},
                       {"Name", row.value("name").toString()},
                       {"ColorR", row.value("r").toInt()},
                       {"ColorG", row.value("g").toInt()},
                       {"ColorB", row.value("b").toInt()}};
}

// Sorted by `position`, which `setLabels()` numbers in the order the names were given, so the
// client gets the labels back in the order it sent them.
QJsonArray labelsOf(Db& db, const QString& accountId) {
    QJsonArray items;
    for (const QVariantMap& row :
         db.query(QStringLiteral("SELECT l.* FROM account_labels al JOIN labels l"
                                 " ON l.id = al.label_id WHERE al.account_id = ?"
                                 " ORDER BY al.position"),
                  {accountId}))
        items.append(labelJson(row));
    return items;
}

// Used for stored rows and for the placeholder in `otherRecord()`, whose id 0 is then overwritten
// with an empty string.
QJsonObject recordJson(const QVariantMap& row) {
    return QJsonObject{{"ID", QString::number(row.value("id").toLongLong())},
                       {"GradeName", row.value("grade_name").toString()},
                       {"SchoolName", row.value("school_name").toString()},
                       {"StartTime", row.value("start_time").toString()},
                       {"EndTime", row.value("end_time").toString()}};
}

// The colours new labels take in turn.
QList<QColor> labelPalette() {
    // Eight colours, which `labelId()` picks from by the current label count modulo the list size.
    return {{3, 169, 245},  {255, 152, 0}, {76, 175, 80}, {233, 30, 99},
            {156, 39, 176}, {0, 150, 136}, {121, 85, 72}, {63, 81, 181}};
}

// Returns the id of the label with this name, since names are UNIQUE, or creates the label. A new
// label's colour depends on how many labels exist already: with 10 labels, index 10 % 8 = 2 gives
// (76, 175, 80). New labels are always stored with `hot` 0.
qint64 labelId(Db& db, const QString& name) {
    const QVariantMap row = db.one(QStringLiteral("SELECT id FROM labels WHERE name = ?"), {name});
    if (!row.isEmpty()) return row.value("id").toLongLong();
    const int count = db.one(QStringLiteral("SELECT COUNT(*) AS n FROM labels")).value("n").toInt();
    const QColor colour = labelPalette().at(count % labelPalette().size());
    db.run(QStringLiteral("INSERT INTO labels (name, r, g, b, hot) VALUES (?, ?, ?, ?, 0)"),
           {name, colour.red(), colour.green(), colour.blue()});
    return db.lastInsertId();
}

// Replaces the account's whole label set: it deletes every link, then inserts the links with
// positions 0, 1, 2 and so on, creating any label that does not exist. The (account_id, label_id)
// key makes INSERT OR IGNORE drop a repeated name. For {"a", "b", "a"}, "a" keeps position 0 and
// "b" gets 1, while position 2 goes unused. An empty list clears all labels.
void setLabels(Db& db, const QString& accountId, const QStringList& names) {
    db.run(QStringLiteral("DELETE FROM account_labels WHERE account_id = ?"), {accountId});
    int position = 0;
    for (const QString& name : names) {
        db.run(
            QStringLiteral("INSERT OR IGNORE INTO account_labels (account_id, label_id, position)"
                           " VALUES (?, ?, ?)"),
            {accountId, labelId(db, name), position++});
    }
}

// Builds exactly three levels with one query per parent, so the number of queries grows with the
// count of provinces plus cities. Any row nested deeper than an area is never read.
QJsonObject regionTree(Db& db) {
    QJsonArray provinces;
    const auto children = [&db](const QString& parent) {
        return db.query(
            QStringLiteral("SELECT * FROM regions WHERE parent_id = ? ORDER BY position"),
            {parent});
    };
    // The roots are the rows whose `parent_id` is the text "0".
    for (const QVariantMap& p : children("0")) {
        QJsonArray cities;
        for (const QVariantMap& c : children(p.value("id").toString())) {
            QJsonArray areas;
            for (const QVariantMap& a : children(c.value("id").toString()))
                areas.append(QJsonObject{{"ID", a.value("id").toString()},
                                         {"Name", a.value("name").toString()},
                                         {"ParentID", a.value("parent_id").toString()}});
            cities.append(QJsonObject{{"ID", c.value("id").toString()},
                                      {"Name", c.value("name").toString()},
                                      {"ParentID", c.value("parent_id").toString()},
                                      {"Items", areas}});
        }
        provinces.append(QJsonObject{{"ID", p.value("id").toString()},
                                     {"Name", p.value("name").toString()},
                                     {"ParentID", p.value("parent_id").toString()},
                                     {"Items", cities}});
    }
    // The tree is wrapped in the same Status/Msg envelope the other handlers use, with the
    // provinces under "Items".
    return QJsonObject{{"Status", 0}, {"Msg", ""}, {"Items", provinces}};
}

// Fills the table only while it is empty and a sample directory is configured. If `regions.json`
// is missing or cannot be opened, the function returns quietly and the table stays empty. JSON
// that is not an array parses to an empty array and inserts nothing.
void seedRegions(Server& server, Db& db) {
    if (db.one(QStringLiteral("SELECT COUNT(*) AS n FROM regions")).value("n").toInt() > 0) return;
    if (server.options().sampleDir.isEmpty()) return;
    QFile file(QDir(server.options().sampleDir).filePath(QStringLiteral("regions.json")));
    if (!file.open(QIODevice::ReadOnly)) return;
    const QJsonArray provinces = QJsonDocument::fromJson(file.readAll()).array();
    // The level comes from the nesting depth (1, 2 or 3), and the position is the index within the
    // parent's list, which `regionTree()` sorts by. INSERT OR REPLACE keeps the last entry when an
    // ID appears twice.
    const auto add = [&db](const QJsonObject& o, int level, int position) {
        db.run(
            QStringLiteral("INSERT OR REPLACE INTO regions (id, name, parent_id, level, position)"
                           " VALUES (?, ?, ?, ?, ?)"),
            {o["ID"].toString(), o["Name"].toString(), o["ParentID"].toString(), level, position});
    };
    for (int i = 0; i < provinces.size(); ++i) {
        const QJsonObject p = provinces[i].toObject();
        add(p, 1, i);
        const QJsonArray cities = p["Items"].toArray();
        for (int j = 0; j < cities.size(); ++j) {
            const QJsonObject c = cities[j].toObject();
            add(c, 2, j);
            const QJsonArray areas = c["Items"].toArray();
            for (int k = 0; k < areas.size(); ++k) add(areas[k].toObject(), 3, k);
        }
    }
}

// A QR-code-like picture for the account: the three finder squares and modules taken from a
// hash of the account id. Scanning it means nothing; the page only shows it.
QByteArray qrPng(const QString& accountId) {
    // The picture is 25 modules of 10 px each with a 4-module white margin on every side, so the
    // image is (25 + 8) * 10 = 330 px square.
    const int modules = 25;
    const int scale = 10;
    const int quiet = 4;
    const int side = (modules + 2 * quiet) * scale;
    QByteArray bits;
    // Each SHA-256 adds 32 bytes, which is 256 bits. The 625 modules need 3 rounds (768 bits),
    // hashing the account id with "0", "1" and "2" appended. The same account always gets the same
    // picture.
    for (int round = 0; bits.size() * 8 < modules * modules; ++round)
        bits += QCryptographicHash::hash((accountId + QString::number(round)).toUtf8(),
                                         QCryptographicHash::Sha256);
    QImage image(side, side, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    // Paints module (x, y), shifted right and down by the margin.
    const auto cell = [&](int x, int y) {
        p.fillRect((quiet + x) * scale, (quiet + y) * scale, scale, scale, Qt::black);
    };
    // Keeps 8x8 blocks free of hash bits at three corners: x and y in 0..7 at the top left, x in
    // 17..24 at the top right, and y in 17..24 at the bottom left. That leaves room for each 7x7
    // finder plus a one-module white border.
    const auto inFinder = [&](int x, int y) {
        const auto near = [](int v, int o) { return v >= o && v < o + 8; };
        return (near(x, 0) && near(y, 0)) || (near(x, modules - 8) && near(y, 0)) ||
               (near(x, 0) && near(y, modules - 8));
    };
    for (int y = 0; y < modules; ++y)
        for (int x = 0; x < modules; ++x) {
            // Module i = y * 25 + x takes bit i % 8, counted from the low end, of byte i / 8. For
            // x = 10 and y = 9, i is 235, so it reads bit 3 of byte 29.
            const int i = y * modules + x;
            if (!inFinder(x, y) && (bits.at(i / 8) >> (i % 8)) & 1) cell(x, y);
        }
    // Draws each finder with its top-left corner at 0 or 25 - 7 = 18: a one-module black ring and
    // a 3x3 black core, with the white ring between them left unpainted.
    for (const QPoint& o : {QPoint(0, 0), QPoint(modules - 7, 0), QPoint(0, modules - 7)}) {
        for (int y = 0; y < 7; ++y)
            for (int x = 0; x < 7; ++x) {
                const bool ring = x == 0 || y == 0 || x == 6 || y == 6;
                const bool core = x >= 2 && x <= 4 && y >= 2 && y <= 4;
                if (ring || core) cell(o.x() + x, o.y() + y);
            }
    }
    // The painter is ended before `image.save()` so that all painting is finished on the image.
    p.end();
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    // The PNG is encoded into the in-memory `png` buffer rather than into a file.
    image.save(&buffer, "PNG");
    return png;
}

// A session whose account row is gone gets the same reply as a signed-out one. Reading the profile
// also creates an empty profile row if the account has none.
Reply personal(Context& c) {
    if (!c.signedIn()) return Reply::envelope(1, kSignInFirst);
    const QVariantMap acc = accounts::byId(c.db, account(c));
    if (acc.isEmpty()) return Reply::envelope(1, kSignInFirst);
    const QVariantMap prof = profile(c.db, account(c));
    QJsonObject reply{{"Status", 0},
                      {"Msg", ""},
                      {"ID", account(c)},
                      {"AvatarUrl", acc.value("avatar_url").toString()},
                      {"Nickname", acc.value("nickname").toString()},
                      {"Gender", acc.value("gender").toInt()},
                      {"Age", prof.value("age").toInt()}};
    // The hometown keys appear only when the stored area resolves through `regionNames()`. A NULL
    // or unknown id leaves all three keys out; `location` below follows the same rule.
    const QStringList hometown = regionNames(c.db, prof.value("hometown_area").toString());
    if (!hometown.isEmpty()) {
        reply.insert("HometownProvinceName", hometown[0]);
        reply.insert("HometownCityName", hometown[1]);
        reply.insert("HometownAreaName", hometown[2]);
    }
    const QStringList location = regionNames(c.db, prof.value("location_area").toString());
    if (!location.isEmpty()) {
        reply.insert("LocationProvinceName", location[0]);
        reply.insert("LocationCityName", location[1]);
        reply.insert("LocationAreaName", location[2]);
    }
    // These keys are left out only when the column is NULL, so an empty stored string is still
    // sent.
    if (!prof.value("constellation").isNull())
        reply.insert("Constellation", prof.value("constellation").toString());
    if (!prof.value("signature").isNull())
        reply.insert("Signature", prof.value("signature").toString());
    // The key is spelled as the client reads it.
    reply.insert("LableItems", labelsOf(c.db, account(c)));
    // The university record the account signed up with.
    const int year = acc.value("grade").toString().toInt();
    QJsonArray university;
    if (year > 0) {
        university.append(
            QJsonObject{{"ID", "U" + account(c)},
                        {"SchoolName", acc.value("school").toString()},
                        {"DepartmentName", acc.value("department").toString()},
                        {"ProfressionName", acc.value("profession").toString()},
                        {"StartTime", QStringLiteral("%1-09-01T00:00:00+08:00").arg(year)},
                        {"EndTime", QStringLiteral("%1-07-01T00:00:00+08:00").arg(year + 4)},
                        {"Degress", 1},
                        {"Status", 0}});
    }
    reply.insert("UniversityRecordItems", university);
    // The other records are listed in insertion order, by their autoincrement id.
    QJsonArray others;
    for (const QVariantMap& row :
         c.db.query(QStringLiteral("SELECT * FROM other_records WHERE account_id = ? ORDER BY id"),
                    {account(c)}))
        others.append(recordJson(row));
    reply.insert("OtherRecordItems", others);
    return Reply::json(reply);
}

Reply qrCode(Context& c) {
    if (!c.signedIn()) return Reply::envelope(1, kSignInFirst);
    // The reply is the account JSON with Status, Msg and the picture link added on top.
    QJsonObject reply = accounts::toJson(accounts::byId(c.db, account(c)));
    reply.insert("Status", 0);
    reply.insert("Msg", "");
    // Points at the /files/qrcode route registered at the bottom of this file, prefixed by
    // `images::origin()`.
    reply.insert(
        "QrCodeUrl",
        QStringLiteral("%1/files/qrcode?account=%2").arg(images::origin(c.server), account(c)));
    return Reply::json(reply);
}

Reply updateNickname(Context& c) {
    if (!c.signedIn()) return Reply::envelope(1, kSignInFirst);
    // The nickname is trimmed first, and its length is counted in QString units. "  ab " becomes
    // "ab" (2 units) and is accepted; only whitespace becomes empty and is rejected.
    const QString name = c.param("Nickname").trimmed();
    if (name.isEmpty() || name.size() > 5) return Reply::envelope(1, "昵称为1-5个字");
    c.db.run(QStringLiteral("UPDATE accounts SET nickname = ? WHERE account_id = ?"),
             {name, account(c)});
    return Reply::envelope(0, "");
}

Reply updateGender(Context& c) {
    if (!c.signedIn()) return Reply::envelope(1, kSignInFirst);
    bool ok = false;
    // The `ok` flag rejects text that is not a number. Only 0, 1 and 2 are stored.
    const int gender = c.param("gender").toInt(&ok);
    if (!ok || gender < 0 || gender > 2) return Reply::envelope(1, "性别不正确");
    c.db.run(QStringLiteral("UPDATE accounts SET gender = ? WHERE account_id = ?"),
             {gender, account(c)});
    return Reply::envelope(0, "");
}

Reply updateAge(Context& c) {
    if (!c.signedIn()) return Reply::envelope(1, kSignInFirst);
    bool ok = false;
    const int age = c.param("Age").toInt(&ok);
    // The age must be within 0 to 150 inclusive, and the birthday must parse as yyyy-MM-dd.
    // `Constellation` is stored as sent, empty or not.
    if (!ok || age < 0 || age > 150) return Reply::envelope(1, "年龄不正确");
    const QDate birthday = QDate::fromString(c.param("Birthday"), QStringLiteral("yyyy-MM-dd"));
    if (!birthday.isValid()) return Reply::envelope(1, "生日格式不正确");
    // Creates the profile row if it is absent so that the UPDATE below has a row to change.
    profile(c.db, account(c));
    c.db.run(QStringLiteral("UPDATE profiles SET age = ?, constellation = ?, birthday = ?"
                            " WHERE account_id = ?"),
             {age, c.param("Constellation"), birthday.toString(Qt::ISODate), account(c)});
    return Reply::envelope(0, "");
}

Reply updateSignature(Context& c) {
    if (!c.signedIn()) return Reply::envelope(1, kSignInFirst);
    const QString text = c.param("Content");
    // Unlike the nickname, the signature is not trimmed, so surrounding spaces count toward the 1
    // to 100 limit.
    if (text.isEmpty() || text.size() > 100) return Reply::envelope(1, "签名为1-100个字");
    profile(c.db, account(c));
    c.db.run(QStringLiteral("UPDATE profiles SET signature = ? WHERE account_id = ?"),
             {text, account(c)});
    return Reply::envelope(0, "");
}

// Shared by the hometown and location operations. Only an id that `regionNames()` resolves to a
// level-3 area is stored.
Reply updateArea(Context& c, const char* column) {
    if (!c.signedIn()) return Reply::envelope(1, kSignInFirst);
    const QString area = c.param("AreaID");
    if (regionNames(c.db, area).isEmpty()) return Reply::envelope(1, "地区不存在");
    profile(c.db, account(c));
    // The column name is one of two fixed names, never from the request.
    c.db.run(QStringLiteral("UPDATE profiles SET %1 = ? WHERE account_id = ?")
                 .arg(QString::fromLatin1(column)),
             {area, account(c)});
    return Reply::envelope(0, "");
}

// Only the first part named "image" is used; every other part is ignored. A part that is not a
// picture is rejected before anything is stored.
Reply updateAvatar(Context& c) {
    if (!c.signedIn()) return Reply::envelope(1, kSignInFirst);
    for (const FilePart& f : c.files) {
        if (f.name != QLatin1String("image")) continue;
        if (!images::isPicture(f.content)) return Reply::envelope(1, "图片无法识别");
        const QString url = images::url(c.server, images::store(c.db, f.content, f.contentType));
        c.db.run(QStringLiteral("UPDATE accounts SET avatar_url = ? WHERE account_id = ?"),
                 {url, account(c)});
        return Reply::envelope(0, "");
    }
    return Reply::envelope(1, "请选择头像");
}

// Only labels with `hot` = 1 are listed. The seed sets that flag, and `labelId()` never does, so
// labels users create do not appear here.
Reply hotLabels(Context& c) {
    if (!c.signedIn()) return Reply::envelope(1, kSignInFirst);
    QJsonArray items;
    for (const QVariantMap& row :
         c.db.query(QStringLiteral("SELECT * FROM labels WHERE hot = 1 ORDER BY id")))
        items.append(labelJson(row));
    return Reply::json(QJsonObject{{"Status", 0}, {"Msg", ""}, {"Items", items}});
}

// GET lists the account's labels. Any other allowed method replaces them.
Reply label(Context& c) {
    if (!c.signedIn()) return Reply::envelope(1, kSignInFirst);
    if (c.method == QLatin1String("GET"))
        return Reply::json(
            QJsonObject{{"Status", 0}, {"Msg", ""}, {"Items", labelsOf(c.db, account(c))}});
    // ",name,name": every name after a comma.
    QStringList names;
    // Each name is trimmed, blank names are skipped, and duplicates keep their first place: ",a,
    // b,a" gives ["a", "b"]. A single name longer than 5 rejects the whole request before any
    // label changes.
    for (const QString& part : c.param("LableNameList").split(',', Qt::SkipEmptyParts)) {
        const QString name = part.trimmed();
        if (name.isEmpty()) continue;
        if (name.size() > 5) return Reply::envelope(1, "标签为1-5个字");
        if (!names.contains(name)) names << name;
    }
    setLabels(c.db, account(c), names);
    return Reply::envelope(0, "");
}

// PUT edits an existing record and POST adds one. All four fields must be non-empty, but only the
// school name is trimmed.
Reply otherRecord(Context& c) {
    if (!c.signedIn()) return Reply::envelope(1, kSignInFirst);
    const QString school = c.param("schoolName").trimmed();
    const QString start = c.param("StartTime");
    const QString end = c.param("EndTime");
    const QString grade = c.param("GradeName");
    const bool complete =
        !school.isEmpty() && !start.isEmpty() && !end.isEmpty() && !grade.isEmpty();
    if (c.method == QLatin1String("PUT")) {
        if (!complete) return Reply::envelope(1, "请填写完整的学历信息");
        // The UPDATE matches both the id and the account, so an unknown id or another account's
        // record changes 0 rows and gets the error reply.
        const int changed = c.db.run(
            QStringLiteral("UPDATE other_records SET school_name = ?, start_time = ?,"
                           " end_time = ?, grade_name = ? WHERE id = ? AND account_id = ?"),
            {school, start, end, grade, c.param("id").toLongLong(), account(c)});
        if (changed == 0) return Reply::envelope(1, "学历记录不存在");
        return Reply::envelope(0, "");
    }
    // An incomplete POST echoes the fields it got, with an empty ID and Status 1, and stores
    // nothing.
    if (!complete) {
        // Still the shape of a record, so the client reads the message.
        QJsonObject reply = recordJson({{"id", 0},
                                        {"grade_name", grade},
                                        {"school_name", school},
                                        {"start_time", start},
                                        {"end_time", end}});
        reply.insert("ID", "");
        reply.insert("Status", 1);
        reply.insert("Msg", "请填写完整的学历信息");
        return Reply::json(reply);
    }
    // After the insert, the row is read back by `lastInsertId()` so the reply carries the stored
    // record with its new id.
    c.db.run(QStringLiteral("INSERT INTO other_records (account_id, grade_name, school_name,"
                            " start_time, end_time) VALUES (?, ?, ?, ?, ?)"),
             {account(c), grade, school, start, end});
    QJsonObject reply = recordJson(c.db.one(
        QStringLiteral("SELECT * FROM other_records WHERE id = ?"), {c.db.lastInsertId()}));
    reply.insert("Status", 0);
    reply.insert("Msg", "");
    return Reply::json(reply);
}

}  // namespace

// In the schema, `account_labels` has a composite key, so each label appears at most once per
// account. Region ids are text, which is why "0" marks the roots.
STANDIN_AREA(profile) {
    r.schema(
        QStringLiteral("CREATE TABLE IF NOT EXISTS profiles ("
                       " account_id TEXT PRIMARY KEY,"
                       " hometown_area TEXT,"
                       " location_area TEXT,"
                       " age INTEGER NOT NULL DEFAULT 0,"
                       " constellation TEXT,"
                       " birthday TEXT,"
                       " signature TEXT);"
                       "CREATE TABLE IF NOT EXISTS labels ("
                       " id INTEGER PRIMARY KEY AUTOINCREMENT,"
                       " name TEXT NOT NULL UNIQUE,"
                       " r INTEGER NOT NULL, g INTEGER NOT NULL, b INTEGER NOT NULL,"
                       " hot INTEGER NOT NULL DEFAULT 0);"
                       "CREATE TABLE IF NOT EXISTS account_labels ("
                       " account_id TEXT NOT NULL,"
                       " label_id INTEGER NOT NULL,"
                       " position INTEGER NOT NULL,"
                       " PRIMARY KEY (account_id, label_id));"
                       "CREATE TABLE IF NOT EXISTS other_records ("
                       " id INTEGER PRIMARY KEY AUTOINCREMENT,"
                       " account_id TEXT NOT NULL,"
                       " grade_name TEXT NOT NULL,"
                       " school_name TEXT NOT NULL,"
                       " start_time TEXT NOT NULL,"
                       " end_time TEXT NOT NULL);"
                       "CREATE TABLE IF NOT EXISTS regions ("
                       " id TEXT PRIMARY KEY,"
                       " name TEXT NOT NULL,"
                       " parent_id TEXT NOT NULL,"
                       " level INTEGER NOT NULL,"
                       " position INTEGER NOT NULL);"));

    // The seed fills the regions, then adds the hot labels, then gives sample account "10001" a
    // profile, in that order.
    r.seed([](Server& server, Db& db) {
        seedRegions(server, db);
        // The hot labels are seeded only while `labels` is empty, so a rerun adds nothing. Each
        // name is created through `labelId()`, taking palette colours in turn, and is then marked
        // hot.
        if (db.one(QStringLiteral("SELECT COUNT(*) AS n FROM labels")).value("n").toInt() == 0) {
            const QStringList hot{"学霸", "吃货", "运动达人", "摄影", "音乐",
                                  "旅行", "游戏", "读书",     "电影", "篮球"};
            for (const QString& name : hot) {
                labelId(db, name);
                db.run(QStringLiteral("UPDATE labels SET hot = 1 WHERE name = ?"), {name});
            }
        }
        // The first sample student has a filled-in profile.
        const QString sample = QStringLiteral("10001");
        // The sample account row must already exist; otherwise this seed step does nothing more.
        if (accounts::byId(db, sample).isEmpty()) return;
        // The existing profile row is the marker that this step has run. Without it, each run
        // would add another `other_records` row, since that table has no uniqueness on its
        // content.
        if (db.one(QStringLiteral("SELECT account_id FROM profiles WHERE account_id = ?"), {sample})
                .isEmpty()) {
            db.run(QStringLiteral("INSERT INTO profiles (account_id, hometown_area, location_area,"
                                  " age, constellation, birthday, signature)"
                                  " VALUES (?, ?, ?, ?, ?, ?, ?)"),
                   {sample, "110104", "310102", 20, QStringLiteral("摩羯座"), "1995-01-08",
                    QStringLiteral("好好学习，天天向上")});
            setLabels(db, sample, {QStringLiteral("学霸"), QStringLiteral("篮球")});
            db.run(
                QStringLiteral("INSERT INTO other_records (account_id, grade_name, school_name,"
                               " start_time, end_time) VALUES (?, ?, ?, ?, ?)"),
                {sample, QStringLiteral("高中"), QStringLiteral("北京市第四中学"), "2010", "2013"});
        }
    });

    r.op("Personal", GET, personal);
    r.op("GetQRCode", GET, qrCode);
    r.op("UpdateNickname", POST, updateNickname);
    r.op("UpdateGender", POST, updateGender);
    r.op("UpdateAge", POST, updateAge);
    r.op("UpdateSignature", POST, updateSignature);
    // Each lambda passes one of the two fixed column names into `updateArea()`.
    r.op("UpdateHometown", POST, [](Context& c) { return updateArea(c, "hometown_area"); });
    r.op("UpdateLocation", POST, [](Context& c) { return updateArea(c, "location_area"); });
    r.op("UpdateAvatar", POST, updateAvatar);
    r.op("Regions", GET, [](Context& c) { return Reply::json(regionTree(c.db)); });
    r.op("HotLabel", GET, hotLabels);
    // Both methods reach `label()`, which tells them apart by `c.method`.
    r.op("Label", GET | POST, label);
    r.op("OtherRecord", POST | PUT, otherRecord);
    // This route has no sign-in check: any existing account id in the query gets its picture, and
    // an unknown id gets 404.
    r.route("QRCodeImage", GET, "/files/qrcode", [](Context& c) {
        const QString id = c.query.value("account");
        if (accounts::byId(c.db, id).isEmpty()) return Reply::empty(404);
        return Reply::text(200, qrPng(id), "image/png");
    });
}

}  // namespace standin
