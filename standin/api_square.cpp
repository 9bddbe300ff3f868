// The Square: topics with photos, comments and replies, likes, and the new-message list.

#include <QCryptographicHash>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <ctime>
#include <iterator>

#include "standin/Accounts.h"
#include "standin/Db.h"
#include "standin/Images.h"
#include "standin/Registry.h"
#include "standin/Server.h"

namespace standin {

namespace {

// New-message kinds, as the application reads "Type".
enum NewInfoType { Comment = 0, ReplyToComment = 1, Like = 2 };

// "2026-12-14 13:55" in the machine's time zone. The C library's reentrant conversion reads the
// zone once: a popular topic's thousands of comment times would otherwise read it each time.
QString timeText(qint64 secs) {
    // The comma expression calls tzset once, on the first entry to this function; the bool exists
    // only to carry that one-time initialization, hence Q_UNUSED.
    static const bool zoneRead = (tzset(), true);
    Q_UNUSED(zoneRead);
    const time_t at = time_t(secs);
    tm local{};
    localtime_r(&at, &local);
    // tm counts years from 1900 and months from 0, so tm_year 126 and tm_mon 11 print as 2026-12;
    // seconds are dropped.
    return QString::asprintf("%04d-%02d-%02d %02d:%02d", local.tm_year + 1900, local.tm_mon + 1,
                             local.tm_mday, local.tm_hour, local.tm_min);
}

// Full URLs of a topic's photos, in stored position order, or an empty list when it has none. Feed
// entries, details and new-message rows all read photos through here.
QStringList photosOf(const Server& server, Db& db, qint64 topicId) {
    QStringList urls;
    for (const QVariantMap& row :
         db.query(QStringLiteral(
                      "SELECT image_id FROM topic_images WHERE topic_id = ? ORDER BY position"),
                  {topicId}))
        urls << images::url(server, row.value("image_id").toLongLong());
    return urls;
}

// True when db.one returns a non-empty row. Callers pass SELECT 1 queries, so only whether a row
// exists matters.
bool exists(Db& db, const QString& sql, const QVariantList& args) {
    return !db.one(sql, args).isEmpty();
}

// Builds one feed entry as seen by `viewer`: two COUNT queries, two presence checks for the
// viewer's own like and comment, the photo URLs and the author's profile, so each topic costs
// several queries. topicDetail reuses this object and renames some of its fields.
QJsonObject topicItem(const Server& server, Db& db, const QVariantMap& topic,
                      const QString& viewer) {
    const qint64 id = topic.value("id").toLongLong();
    // An author missing from accounts gives an empty map, and each profile field below then
    // becomes an empty string or 0.
    const QVariantMap author = accounts::byId(db, topic.value("account_id").toString());
    const int likes =
        db.one(QStringLiteral("SELECT COUNT(*) AS n FROM likes WHERE topic_id = ?"), {id})
            .value("n")
            .toInt();
    const int comments =
        db.one(QStringLiteral("SELECT COUNT(*) AS n FROM comments WHERE topic_id = ?"), {id})
            .value("n")
            .toInt();
    // ID goes out as a string although it is an integer key. IsComment matches on
    // source_account_id only, so any comment or reply the viewer wrote on the topic sets it.
    QJsonObject item{
        {"ID", QString::number(id)},
        {"Time", timeText(topic.value("created_at").toLongLong())},
        {"LikeNumber", likes},
        {"CommentNumber", comments},
        {"IsLike",
         exists(db, QStringLiteral("SELECT 1 FROM likes WHERE topic_id = ? AND account_id = ?"),
                {id, viewer})},
        {"IsComment",
         exists(
             db,
             QStringLiteral("SELECT 1 FROM comments WHERE topic_id = ? AND source_account_id = ?"),
             {id, viewer})},
        {"ImagePath", QJsonArray::fromStringList(photosOf(server, db, id))},
        {"TopicAccountItem", QJsonObject{{"ID", author.value("account_id").toString()},
                                         {"AvatarUrl", author.value("avatar_url").toString()},
                                         {"Nickname", author.value("nickname").toString()},
                                         {"Gender", author.value("gender").toInt()},
                                         {"SchoolName", author.value("school").toString()},
                                         {"DepartmentName", author.value("department").toString()},
                                         {"ProfessionName", author.value("profession").toString()},
                                         {"Grade", author.value("grade").toString()}}},
    };
    // For a photo-only topic Content is left out, not sent empty; topicDetail copies it only when
    // it is present.
    if (!topic.value("content").toString().isEmpty())
        item.insert("Content", topic.value("content").toString());
    return item;
}

// Counts the account's notices not yet marked read. newInfos marks them read, so this drops to 0
// after the list is fetched.
int unreadCount(Db& db, const QString& accountId) {
    return db
        .one(QStringLiteral("SELECT COUNT(*) AS n FROM new_infos WHERE owner_id = ? AND read = 0"),
             {accountId})
        .value("n")
        .toInt();
}

// Writes one unread notice for `owner`. The same-account check covers a student liking their own
// topic: owner and source match, so no row is added.
void addNewInfo(Db& db, const QString& owner, qint64 topicId, int type, const QString& source,
                const QString& target, const QString& content, qint64 at) {
    if (owner == source) return;  // nobody is told about their own doing
    db.run(QStringLiteral("INSERT INTO new_infos (owner_id, topic_id, type, source_id, target_id,"
                          " content, created_at, read) VALUES (?, ?, ?, ?, ?, ?, ?, 0)"),
           {owner, topicId, type, source, target, content, at});
}

// Stores the comment, then notifies at most one account. A plain comment (target equals source)
// goes to the topic's owner as Comment; a reply goes to the replied-to account as ReplyToComment.
// For example, 10001 replying to 10002 on 10001's own topic tells only 10002.
void addComment(Db& db, qint64 topicId, const QString& source, const QString& target,
                const QString& content, qint64 at) {
    db.run(QStringLiteral("INSERT INTO comments (topic_id, source_account_id, target_account_id,"
                          " content, created_at) VALUES (?, ?, ?, ?, ?)"),
           {topicId, source, target, content, at});
    const QString owner =
        db.one(QStringLiteral("SELECT account_id FROM topics WHERE id = ?"), {topicId})
            .value("account_id")
            .toString();
    // Only source and target are compared, not the request's Type, so a reply addressed to oneself
    // counts as a plain comment.
    if (target == source) {
        addNewInfo(db, owner, topicId, Comment, source, target, content, at);
    } else {
        addNewInfo(db, target, topicId, ReplyToComment, source, target, content, at);
    }
}

// Unliking deletes the pair's row and sends no notice, whether or not a like existed.
void setLike(Db& db, qint64 topicId, const QString& accountId, bool like, qint64 at) {
    if (!like) {
        db.run(QStringLiteral("DELETE FROM likes WHERE topic_id = ? AND account_id = ?"),
               {topicId, accountId});
        return;
    }
    // The likes primary key (topic_id, account_id) makes a repeated like a no-op. run's result is
    // read as the number of rows added.
    const int added = db.run(QStringLiteral("INSERT OR IGNORE INTO likes (topic_id, account_id,"
                                            " created_at) VALUES (?, ?, ?)"),
                             {topicId, accountId, at});
    // No row added means the like already existed, so no second notice goes out. In seed, 10003
    // likes the newest topic twice and its owner is told once.
    if (added == 0) return;
    const QString owner =
        db.one(QStringLiteral("SELECT account_id FROM topics WHERE id = ?"), {topicId})
            .value("account_id")
            .toString();
    addNewInfo(db, owner, topicId, Like, accountId, owner, QString(), at);
}

// Inserts the topic, then its photo rows in list order: entry i of `photos` gets position i, which
// photosOf sorts on. The new id is taken right after the topic insert, before the photo inserts.
qint64 addTopic(Db& db, const QString& accountId, const QString& content,
                const QList<qint64>& photos, qint64 at) {
    db.run(QStringLiteral("INSERT INTO topics (account_id, content, created_at) VALUES (?, ?, ?)"),
           {accountId, content, at});
    const qint64 id = db.lastInsertId();
    for (int i = 0; i < photos.size(); ++i)
        db.run(QStringLiteral("INSERT INTO topic_images (topic_id, position, image_id)"
                              " VALUES (?, ?, ?)"),
               {id, i, photos[i]});
    return id;
}

Reply topicList(Context& c) {
    // A PageIndex below 1, or one that is not a number (toLongLong gives 0), becomes page 1.
    const qint64 page = qMax<qint64>(1, c.param("PageIndex", "1").toLongLong());
    // Signed-out callers still get PageIndex and a zero NewInfoNumber beside the failure status.
    if (!c.signedIn())
        return Reply::json(QJsonObject{
            {"Status", 1}, {"Msg", kSignInFirst}, {"PageIndex", page}, {"NewInfoNumber", 0}});
    // Page size comes from the topicPageSize knob, at least 1. Page 3 at size 10 gives OFFSET 20,
    // which is topics 21–30, newest first. id breaks ties between topics created in the same
    // second.
    const qint64 size = qMax<qint64>(1, c.server.knob("topicPageSize").toInteger(10));
    QJsonArray items;
    for (const QVariantMap& row :
         c.db.query(QStringLiteral(
                        "SELECT * FROM topics ORDER BY created_at DESC, id DESC LIMIT ? OFFSET ?"),
                    {size, (page - 1) * size}))
        items.append(topicItem(c.server, c.db, row, c.session->accountId));
    return Reply::json(QJsonObject{{"Status", 0},
                                   {"Msg", ""},
                                   {"PageIndex", page},
                                   {"NewInfoNumber", unreadCount(c.db, c.session->accountId)},
                                   {"TopicItems", items}});
}

Reply postTopic(Context& c) {
    // Every multipart part named Images counts as a photo. The checks run in this order: empty,
    // photo count, text length, then picture format, and the first failure is the reply.
    if (!c.signedIn()) return Reply::envelope(1, kSignInFirst);
    const QString content = c.param("Content");
    QList<const FilePart*> photos;
    for (const FilePart& f : c.files)
        if (f.name == QLatin1String("Images")) photos << &f;
    // Whitespace-only text counts as empty. It still passes when photos come with it, and is then
    // stored as sent.
    if (content.trimmed().isEmpty() && photos.isEmpty()) return Reply::envelope(1, "内容不能为空");
    if (photos.size() > 9) return Reply::envelope(1, "最多只能发9张图片");
    // The 500 limit counts UTF-16 code units, as QString::size does, so a character outside the
    // BMP counts twice.
    if (content.size() > 500) return Reply::envelope(1, "内容不能超过500个字");
    QList<qint64> stored;
    // All photos are checked before any is stored, so one unrecognized picture leaves nothing
    // behind in the image store.
    for (const FilePart* f : photos) {
        if (!images::isPicture(f->content)) return Reply::envelope(1, "图片无法识别");
    }
    for (const FilePart* f : photos) stored << images::store(c.db, f->content, f->contentType);
    // Store ids go to addTopic in upload order, which becomes each photo's position.
    addTopic(c.db, c.session->accountId, content, stored, QDateTime::currentSecsSinceEpoch());
    return Reply::envelope(0, "发布成功");
}

Reply comment(Context& c) {
    if (!c.signedIn()) return Reply::envelope(1, kSignInFirst);
    const qint64 topic = c.param("ID").toLongLong();
    if (!exists(c.db, QStringLiteral("SELECT 1 FROM topics WHERE id = ?"), {topic}))
        return Reply::envelope(1, "话题不存在");
    const QString content = c.param("Content");
    // Content is not trimmed, so a lone space passes the 1–50 unit check.
    if (content.isEmpty() || content.size() > 50) return Reply::envelope(1, "评论为1-50个字");
    const QString me = c.session->accountId;
    // A plain comment addresses the commenter; a reply addresses the one replied to.
    QString target = c.param("TargetAccountID");
    // A missing or non-numeric Type reads as 0 and makes a plain comment. Any other value keeps
    // TargetAccountID, which must name an existing account.
    if (c.param("Type").toInt() == 0) target = me;
    if (accounts::byId(c.db, target).isEmpty()) return Reply::envelope(1, "用户不存在");
    addComment(c.db, topic, me, target, content, QDateTime::currentSecsSinceEpoch());
    return Reply::envelope(0, "");
}

Reply like(Context& c) {
    if (!c.signedIn()) return Reply::envelope(1, kSignInFirst);
    const qint64 topic = c.param("TopicID").toLongLong();
    if (!exists(c.db, QStringLiteral("SELECT 1 FROM topics WHERE id = ?"), {topic}))
        return Reply::envelope(1, "话题不存在");
    const QString flag = c.param("isLike");
    // isLike must be exactly the lowercase text true or false; anything else, such as 1 or True,
    // is refused before any change.
    if (flag != QLatin1String("true") && flag != QLatin1String("false"))
        return Reply::envelope(1, "参数不正确");
    setLike(c.db, topic, c.session->accountId, flag == QLatin1String("true"),
            QDateTime::currentSecsSinceEpoch());
    return Reply::envelope(0, "");
}

// Returns the owner's 50 newest notices, each with the topic's first photo (an empty string if
// none) and the source and target nicknames. Each row costs one photo query and two account
// lookups.
Reply newInfos(Context& c) {
    if (!c.signedIn()) return Reply::envelope(1, kSignInFirst);
    const QString me = c.session->accountId;
    QJsonArray items;
    for (const QVariantMap& row :
         c.db.query(QStringLiteral("SELECT * FROM new_infos WHERE owner_id = ?"
                                   " ORDER BY created_at DESC, id DESC LIMIT 50"),
                    {me})) {
        const qint64 topic = row.value("topic_id").toLongLong();
        const QStringList photos = photosOf(c.server, c.db, topic);
        const QVariantMap source = accounts::byId(c.db, row.value("source_id").toString());
        const QVariantMap target = accounts::byId(c.db, row.value("target_id").toString());
        items.append(QJsonObject{{"TopicID", QString::number(topic)},
                                 {"TopicImagePath", photos.isEmpty() ? QString("") : photos[0]},
                                 {"Type", row.value("type").toInt()},
                                 {"AvatarUrl", source.value("avatar_url").toString()},
                                 {"SourceAccountName", source.value("nickname").toString()},
                                 {"TargetAccountName", target.value("nickname").toString()},
                                 {"Content", row.value("content").toString()},
                                 {"Time", timeText(row.value("created_at").toLongLong())}});
    }
    // Marks every one of the owner's notices read, including any older than the 50 returned, so
    // unreadCount reports 0 until new notices arrive.
    c.db.run(QStringLiteral("UPDATE new_infos SET read = 1 WHERE owner_id = ?"), {me});
    return Reply::json(QJsonObject{{"Status", 0}, {"Msg", ""}, {"Items", items}});
}

// The short escape JSON has for an ASCII character, else null.
const char* shortEscape(char16_t u) {
    switch (u) {
        case '"':
            return "\\\"";
        case '\\':
            return "\\\\";
        case '\b':
            return "\\b";
        case '\f':
            return "\\f";
        case '\n':
            return "\\n";
        case '\r':
            return "\\r";
        case '\t':
            return "\\t";
        default:
            return nullptr;
    }
}

// Appends `text` as a JSON string, escaped as QJsonDocument escapes it: quotes, backslashes and
// control characters (short forms where JSON has them, else \u00xx), everything else as UTF-8.
// (Text read back from the database is valid UTF-16: no lone surrogate reaches here.)
void appendJsonString(QByteArray& out, QStringView text) {
    static constexpr char kHex[] = "0123456789abcdef";
    out += '"';
    // Characters that need no escape are not appended one by one. They stay in the run from
    // `plain` and go out as one UTF-8 slice when an escape or the end is reached. For example,
    // a\nb writes a, then \n, sets plain to 2, and the tail b goes out after the loop.
    qsizetype plain = 0;  // where the run not written yet starts
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = text[i].unicode();
        const char* escaped = shortEscape(u);
        // DEL and every non-ASCII character take this path too and stay in the pending run.
        if (!escaped && u >= 0x20) continue;
        out += text.sliced(plain, i - plain).toUtf8();
        plain = i + 1;
        if (escaped) {
            out += escaped;
        } else {
            out += "\\u00";
            out += kHex[u >> 4];
            out += kHex[u & 0xf];
        }
    }
    out += text.sliced(plain).toUtf8();
    out += '"';
}

// Appends a topic's comments, newest first, as the JSON array of its detail: one query for them
// and their writers' and targets' names, written straight to text (a popular topic has
// thousands). Each object's keys come sorted, as QJsonDocument writes them.
void appendCommentsJson(QByteArray& out, Db& db, qint64 topicId) {
    out += '[';
    bool first = true;
    // The select list is in kKeys order, so column i fills key i. The LEFT JOINs keep a comment
    // whose writer or target account is gone, and its null columns are written as empty strings.
    db.each(QStringLiteral("SELECT s.avatar_url, c.created_at, c.content, s.account_id, s.nickname,"
                           " t.account_id, t.nickname"
                           " FROM comments c"
                           " LEFT JOIN accounts s ON s.account_id = c.source_account_id"
                           " LEFT JOIN accounts t ON t.account_id = c.target_account_id"
                           " WHERE c.topic_id = ? ORDER BY c.created_at DESC, c.id DESC"),
            {topicId}, [&](const QVariantList& row) {
                // Each key piece carries the separator before it, and the first piece the object's
                // opening brace, so the loop only appends pieces and values.
                static const char* const kKeys[] = {
                    "{\"AvatarUrl\":",        ",\"CommentTime\":",       ",\"Content\":",
                    ",\"SourceAccountID\":",  ",\"SourceAccountName\":", ",\"TargetAccountID\":",
                    ",\"TargetAccountName\":"};
                if (!first) out += ',';
                first = false;
                for (size_t i = 0; i < std::size(kKeys); ++i) {
                    out += kKeys[i];
                    // Column 1 is created_at, formatted like every other Time field. All other
                    // values, IDs included, are written as JSON strings.
                    appendJsonString(out,
                                     i == 1 ? timeText(row[i].toLongLong()) : row[i].toString());
                }
                out += '}';
            });
    out += ']';
}

Reply topicDetail(Context& c) {
    if (!c.signedIn()) return Reply::envelope(1, kSignInFirst);
    const qint64 id = c.param("TopicID").toLongLong();
    const QVariantMap topic = c.db.one(QStringLiteral("SELECT * FROM topics WHERE id = ?"), {id});
    if (topic.isEmpty()) return Reply::envelope(1, "话题不存在");
    // Built from topicItem's object, so flags and photos match the feed. Topic keeps a subset of
    // its fields, and TopicAccount is the author with ID renamed to AccountID.
    const QJsonObject item = topicItem(c.server, c.db, topic, c.session->accountId);
    const QJsonObject author = item["TopicAccountItem"].toObject();
    QJsonObject detail{{"TopicID", item["ID"]},
                       {"Time", item["Time"]},
                       {"IsLike", item["IsLike"]},
                       {"IsComment", item["IsComment"]},
                       {"ImagePath", item["ImagePath"]}};
    if (item.contains("Content")) detail.insert("Content", item["Content"]);
    QJsonObject account = author;
    account.remove("ID");
    account.insert("AccountID", author["ID"]);
    QJsonArray likers;
    // Likers appear in order of liking, oldest first, with one account lookup each. An account
    // missing from accounts appears with an empty ID and avatar.
    for (const QVariantMap& row : c.db.query(
             QStringLiteral("SELECT account_id FROM likes WHERE topic_id = ? ORDER BY created_at"),
             {id})) {
        const QVariantMap a = accounts::byId(c.db, row.value("account_id").toString());
        likers.append(QJsonObject{{"ID", a.value("account_id").toString()},
                                  {"AvatarUrl", a.value("avatar_url").toString()}});
    }
    const QJsonObject rest{{"Status", 0},
                           {"Msg", ""},
                           {"Topic", detail},
                           {"TopicAccount", account},
                           {"LikeAccountItems", likers}};
    // The comments' key sorts first, as QJsonDocument writes the keys: they go in front of the
    // rest's text, which starts with its "{".
    const QByteArray restText = QJsonDocument(rest).toJson(QJsonDocument::Compact);
    // For example, rest written as {"LikeAccountItems":[],...} loses its brace and follows
    // {"CommentAccountItems":[...], so the body reads as one object with sorted keys: C comes
    // before L, M, S and T.
    QByteArray body = "{\"CommentAccountItems\":";
    appendCommentsJson(body, c.db, id);
    body += ',';
    body.append(QByteArrayView(restText).sliced(1));
    // Sent with the content type a default-built Reply carries.
    return Reply::text(200, body, Reply().contentType);
}

// Lowercase hex MD5 of the text's UTF-8 bytes, as toHex writes it.
QString md5Hex(const QString& text) {
    return QString::fromLatin1(
        QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Md5).toHex());
}

void seed(Server& server, Db& db) {
    // Runs only on an empty topics table and only when accounts 10001 and 10002 both exist, so a
    // second run over seeded data adds nothing.
    if (db.one(QStringLiteral("SELECT COUNT(*) AS n FROM topics")).value("n").toInt() > 0) return;
    if (accounts::byId(db, "10001").isEmpty() || accounts::byId(db, "10002").isEmpty()) return;
    // Two more students, so the feed has more than two faces.
    const QVariantMap common{{"school", QStringLiteral("示例大学")},
                             {"department", QStringLiteral("外国语学院")},
                             {"profession", QStringLiteral("英语")},
                             {"grade", QStringLiteral("2014")}};
    const struct {
        const char* id;
        const char* phone;
        const char* name;
        int gender;
    } extra[] = {{"10003", "13900001001", "阿杰", 1}, {"10004", "13900001002", "小雨", 2}};
    for (const auto& e : extra) {
        // An existing 10003 or 10004 is kept as it is; only missing ones are created, with the
        // shared school fields.
        if (!accounts::byId(db, e.id).isEmpty()) continue;
        QVariantMap a = common;
        a.insert({{"account_id", e.id},
                  {"phone", e.phone},
                  {"nickname", QString::fromUtf8(e.name)},
                  {"gender", e.gender}});
        accounts::create(db, a, md5Hex(accounts::kSamplePassword));
    }

    QList<qint64> pictures;
    // Six sample PNGs, each 320 by 240, are stored once and shared by all seeded topics.
    for (int i = 0; i < 6; ++i)
        pictures << images::store(db, images::samplePng(i, 320, 240), "image/png");
    // Photo lists cycle through the six pictures: a count of 9 gives pictures 0–5, then 0, 1 and 2
    // again.
    const auto photos = [&pictures](int n) {
        QList<qint64> out;
        for (int i = 0; i < n; ++i) out << pictures[i % pictures.size()];
        return out;
    };

    const char* authors[] = {"10001", "10002", "10003", "10004"};
    const char* texts[] = {
        "今天图书馆人好多，占座要趁早！",
        "食堂二楼新开的麻辣香锅味道不错，推荐给大家。",
        "篮球场晚上有人一起打球吗？",
        "校园里的银杏叶黄了，随手拍几张。",
        "期末考试周，大家加油！",
        "有没有同学捡到一张校园卡？名字是小王，谢谢！",
        "周末社团招新，欢迎来摄影社看看~",
        "宿舍楼下的猫又胖了一圈。",
        "求推荐好用的英语听力资料。",
        "下雨天在教室自习，听着雨声特别安静。",
        "运动会报名截止到周五，别忘了哦。",
        "分享一下今天的晚霞。",
        "",
        "谁知道明天的讲座在哪个教室？",
        "新学期新气象，立个flag：每天跑步三公里。",
        "实验室通宵写代码中……",
        "校园歌手大赛初赛名单出来了！",
        "食堂的早餐包子今天特别好吃。",
        "求组队参加数学建模比赛。",
        "樱花开了，周末去赏花吧。",
        "毕业季，拍一组纪念照。",
        "二手自行车出售，九成新，有意私聊。",
        "图书馆四楼的窗边是最好的自习位置。",
        "今天的操场日落。",
        "第一次发帖，大家好！",
    };
    // One photo count per text, both 25 long. The empty thirteenth text is paired with 2 photos,
    // which postTopic would also accept.
    const int photoCounts[] = {0, 1, 0, 3, 0, 0, 4, 1, 0, 0, 0, 9, 2,
                               0, 0, 0, 0, 1, 0, 7, 3, 0, 0, 1, 0};
    const int count = int(sizeof(texts) / sizeof(texts[0]));
    // The sample topics are dated back from the seeding moment; a fixed moment (knob "seedTime",
    // seconds since the epoch) gives the same dates on every run.
    const qint64 fixed = qint64(server.knob(QStringLiteral("seedTime")).toDouble());
    const qint64 now = fixed > 0 ? fixed : QDateTime::currentSecsSinceEpoch();
    QList<qint64> ids;
    // Oldest first, so the last text is the newest topic.
    for (int i = 0; i < count; ++i) {
        // Topic i is dated (count − i) hours before now. With 25 texts the first is 25 hours old
        // and the last 1 hour old, all earlier than the comments and likes at now − 600.
        const qint64 at = now - qint64(count - i) * 3600;
        ids << addTopic(db, authors[i % 4], QString::fromUtf8(texts[i]), photos(photoCounts[i]),
                        at);
    }
    // ids[count − 1] is i = 24, written by authors[0], so 10001 owns the newest topic. ids[count −
    // 5] (i = 20) is also 10001's, and ids[count − 2] (i = 23) is 10004's.
    const qint64 later = now - 600;
    // A few conversations and likes; the first student hears of some of them.
    addComment(db, ids[count - 1], "10002", "10002", QStringLiteral("欢迎欢迎！"), later);
    addComment(db, ids[count - 1], "10003", "10003", QStringLiteral("你好呀"), later + 1);
    // A reply from 10001 to 10002, so 10002 is told as ReplyToComment and 10001, the owner, is
    // not.
    addComment(db, ids[count - 1], "10001", "10002", QStringLiteral("谢谢~"), later + 2);
    addComment(db, ids[count - 5], "10004", "10004", QStringLiteral("好美！"), later + 3);
    addComment(db, ids[count - 2], "10002", "10002", QStringLiteral("在哪里拍的？"), later + 4);
    for (const char* who : {"10002", "10003", "10004"})
        setLike(db, ids[count - 1], who, true, later);
    // i runs 0, 3, …, 24, so 10003 likes the newest topic a second time. That like already exists,
    // and no extra notice is written.
    for (int i = 0; i < count; i += 3) setLike(db, ids[i], "10003", true, later + 5);
    setLike(db, ids[count - 2], "10001", true, later + 6);
}

}  // namespace

STANDIN_AREA(square) {
    // The likes key allows one like per account per topic. topic_images keys photo slots by
    // position. Comments are indexed by topic and time for the counts and the newest-first detail
    // query.
    r.schema(
        QStringLiteral("CREATE TABLE IF NOT EXISTS topics ("
                       " id INTEGER PRIMARY KEY AUTOINCREMENT,"
                       " account_id TEXT NOT NULL,"
                       " content TEXT NOT NULL DEFAULT '',"
                       " created_at INTEGER NOT NULL);"
                       "CREATE TABLE IF NOT EXISTS topic_images ("
                       " topic_id INTEGER NOT NULL,"
                       " position INTEGER NOT NULL,"
                       " image_id INTEGER NOT NULL,"
                       " PRIMARY KEY (topic_id, position));"
                       "CREATE TABLE IF NOT EXISTS comments ("
                       " id INTEGER PRIMARY KEY AUTOINCREMENT,"
                       " topic_id INTEGER NOT NULL,"
                       " source_account_id TEXT NOT NULL,"
                       " target_account_id TEXT NOT NULL,"
                       " content TEXT NOT NULL,"
                       " created_at INTEGER NOT NULL);"
                       "CREATE INDEX IF NOT EXISTS comments_of_topic"
                       " ON comments (topic_id, created_at);"
                       "CREATE TABLE IF NOT EXISTS likes ("
                       " topic_id INTEGER NOT NULL,"
                       " account_id TEXT NOT NULL,"
                       " created_at INTEGER NOT NULL,"
                       " PRIMARY KEY (topic_id, account_id));"
                       "CREATE TABLE IF NOT EXISTS new_infos ("
                       " id INTEGER PRIMARY KEY AUTOINCREMENT,"
                       " owner_id TEXT NOT NULL,"
                       " topic_id INTEGER NOT NULL,"
                       " type INTEGER NOT NULL,"
                       " source_id TEXT NOT NULL,"
                       " target_id TEXT NOT NULL,"
                       " content TEXT,"
                       " created_at INTEGER NOT NULL,"
                       " read INTEGER NOT NULL DEFAULT 0);"));
    r.knob("topicPageSize", 10);
    // A seedTime of 0 makes the seed date its topics from the current time.
    r.knob("seedTime", 0);
    r.seed(seed);

    r.op("GetTopicList", GET, topicList);
    r.op("Topic", POST, postTopic);
    r.op("TopicComment", POST, comment);
    r.op("TopicLike", POST, like);
    r.op("GetNewInfo", GET, newInfos);
    r.op("GetTopic", GET, topicDetail);
}

}  // namespace standin
