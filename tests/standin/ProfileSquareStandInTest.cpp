// The stand-in's profile and Square state: sample feed with paging, posts with photos it serves,
// comments, replies, likes and new messages, profile fields, labels, records and regions.

#include <gtest/gtest.h>
#include <httplib.h>

#include <QBuffer>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QUrl>

#include "tests/support/Pictures.h"
#include "tests/support/StandIn.h"

using zt::test::StandIn;

namespace {

// Converting to sets lets the checks compare field names without caring about order.
QSet<QString> keysOf(const QJsonObject& o) {
    const QStringList keys = o.keys();
    return QSet<QString>(keys.begin(), keys.end());
}

QSet<QString> set(std::initializer_list<const char*> keys) {
    QSet<QString> s;
    for (const char* k : keys) s.insert(k);
    return s;
}

// Encodes a solid RGB32 picture as PNG in memory. Tests upload these bytes and compare what is
// fetched back byte for byte.
QByteArray png(int w, int h) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// A client of the JSON API in one session.
class Api {
public:
    // With a phone, the constructor signs the SID in through StandIn. Without one, the session
    // stays unknown, which the refusal checks rely on.
    Api(StandIn& s, const QString& sid, const QString& phone = QString())
        : client_("127.0.0.1", s.port()) {
        headers_.emplace("SID", sid.toStdString());
        if (!phone.isEmpty()) s.signIn(sid, phone);
    }
    // An empty query leaves off the ? entirely.
    QJsonObject get(const QString& op, const QString& query = QString()) {
        return parse(client_.Get(
            ("/api/" + op + (query.isEmpty() ? "" : "?" + query)).toStdString(), headers_));
    }
    // The reply's body as it came.
    QByteArray raw(const QString& op, const QString& query) {
        // Unlike get, keeps the body unparsed so its bytes can be compared with Qt's own
        // serialisation of the same JSON.
        auto r = client_.Get(("/api/" + op + "?" + query).toStdString(), headers_);
        return r ? QByteArray::fromStdString(r->body) : QByteArray();
    }
    // Sends PUT only when method is exactly "PUT"; any other value is sent as POST.
    QJsonObject post(const QString& op, const httplib::Params& form, const char* method = "POST") {
        return parse(QByteArray(method) == "PUT"
                         ? client_.Put(("/api/" + op).toStdString(), headers_, form)
                         : client_.Post(("/api/" + op).toStdString(), headers_, form));
    }
    // Posts multipart items of the form {name, content, filename, content type}; plain fields
    // leave the last two empty.
    QJsonObject multipart(const QString& op, const httplib::MultipartFormDataItems& items) {
        return parse(client_.Post(("/api/" + op).toStdString(), headers_, items));
    }
    // The bytes at an address the service handed out.
    QByteArray fetch(const QString& url) {
        // Drops scheme, host and port and fetches the path and query from this client's server. A
        // failure or non-200 gives empty bytes, which fails the comparisons.
        const QUrl u(url);
        auto r = client_.Get((u.path() + "?" + u.query()).toStdString());
        return r && r->status == 200 ? QByteArray::fromStdString(r->body) : QByteArray();
    }

private:
    // Shared by all the request helpers: a failed request becomes an empty object.
    static QJsonObject parse(const httplib::Result& r) {
        return r ? QJsonDocument::fromJson(QByteArray::fromStdString(r->body)).object()
                 : QJsonObject();
    }
    httplib::Client client_;
    httplib::Headers headers_;
};

}  // namespace

// Pages 1 to 3 hold 10, 10 and 5 topics, the 25 in the sample data, and page 4 is empty.
TEST(StandInSquare, SampleFeedHasThreePagesWithTheKeysTheModelsRead) {
    StandIn s;
    Api api(s, "sid-a", StandIn::kSamplePhone);
    QStringList ids;
    const int sizes[] = {10, 10, 5, 0};
    for (int page = 1; page <= 4; ++page) {
        const QJsonObject reply = api.get("GetTopicList", QString("PageIndex=%1").arg(page));
        EXPECT_EQ(reply["Status"].toInt(-1), 0);
        EXPECT_EQ(reply["PageIndex"].toInt(), page);
        EXPECT_TRUE(reply.contains("NewInfoNumber"));
        const QJsonArray items = reply["TopicItems"].toArray();
        ASSERT_EQ(items.size(), sizes[page - 1]) << page;
        for (const auto& v : items) {
            const QJsonObject t = v.toObject();
            // A topic may lack Content. Otherwise it must carry exactly these eight keys, no more
            // and no fewer.
            QSet<QString> expected = set({"ID", "Time", "LikeNumber", "CommentNumber", "IsLike",
                                          "IsComment", "ImagePath", "TopicAccountItem"});
            if (t.contains("Content")) expected.insert("Content");
            EXPECT_EQ(keysOf(t), expected);
            EXPECT_EQ(keysOf(t["TopicAccountItem"].toObject()),
                      set({"ID", "AvatarUrl", "Nickname", "Gender", "SchoolName", "DepartmentName",
                           "ProfessionName", "Grade"}));
            ids << t["ID"].toString();
        }
    }
    EXPECT_EQ(ids.size(), 25);
    // The ids, taken as a set, also number 25, so no topic appears on two pages.
    EXPECT_EQ(QSet<QString>(ids.begin(), ids.end()).size(), 25);
    EXPECT_EQ(ids.first(), "25");  // newest first

    // The sample photos are pictures the service serves.
    const QJsonObject nine = api.get("GetTopic", "TopicID=12");
    const QJsonArray photos = nine["Topic"].toObject()["ImagePath"].toArray();
    ASSERT_EQ(photos.size(), 9);
    EXPECT_FALSE(QImage::fromData(api.fetch(photos[0].toString())).isNull());

    // Without a session the page says so and still reads as a page.
    Api stranger(s, "sid-nobody");
    const QJsonObject refused = stranger.get("GetTopicList", "PageIndex=1");
    EXPECT_EQ(refused["Status"].toInt(), 1);
    EXPECT_EQ(refused["Msg"].toString(), "请先登录");
    // The refusal still carries PageIndex and NewInfoNumber, so it parses like a page.
    EXPECT_TRUE(refused.contains("PageIndex") && refused.contains("NewInfoNumber"));
}

TEST(StandInSquare, PostsCommentsRepliesLikesAndNewMessages) {
    StandIn s;
    Api ming(s, "sid-ming", StandIn::kSamplePhone);
    Api hong(s, "sid-hong", StandIn::kPayingPhone);
    // The sample data may already hold unread messages, so later counts are taken relative to this
    // one.
    const int unreadBefore = ming.get("GetTopicList", "PageIndex=1")["NewInfoNumber"].toInt();

    const QByteArray picture = png(20, 10);
    // The file name ends in .jpeg while the declared type is image/png and the bytes are PNG. The
    // fetch below must return the bytes unchanged.
    QJsonObject posted = ming.multipart(
        "Topic", {{"Content", "操场日落", "", ""},
                  {"Images", picture.toStdString(), "quintavelo0d.jpeg", "image/png"}});
    EXPECT_EQ(posted["Status"].toInt(-1), 0);
    const QJsonObject first =
        ming.get("GetTopicList", "PageIndex=1")["TopicItems"].toArray()[0].toObject();
    EXPECT_EQ(first["Content"].toString(), "操场日落");
    EXPECT_EQ(first["TopicAccountItem"].toObject()["Nickname"].toString(), "小明");
    const QString id = first["ID"].toString();
    EXPECT_EQ(ming.fetch(first["ImagePath"].toArray()[0].toString()), picture);
    // A post whose content is a single space, with no image, is refused.
    EXPECT_EQ(ming.multipart("Topic", {{"Content", " ", "", ""}})["Status"].toInt(), 1);

    // 小红 comments and likes; 小明 replies to her.
    EXPECT_EQ(hong.post("TopicComment", {{"ID", id.toStdString()},
                                         {"TargetAccountID", "10001"},
                                         {"Content", "好看"},
                                         {"Type", "0"}})["Status"]
                  .toInt(-1),
              0);
    // isLike given as the text true adds a like.
    EXPECT_EQ(hong.post("TopicLike", {{"TopicID", id.toStdString()},
                                      {"TargetAccountID", "10001"},
                                      {"isLike", "true"}})["Status"]
                  .toInt(-1),
              0);
    EXPECT_EQ(ming.post("TopicComment", {{"ID", id.toStdString()},
                                         {"TargetAccountID", "10002"},
                                         {"Content", "谢谢"},
                                         {"Type", "1"}})["Status"]
                  .toInt(-1),
              0);
    // A second like from 小红, sent with isLike 1, is refused with Status 1.
    EXPECT_EQ(hong.post("TopicLike", {{"TopicID", id.toStdString()},
                                      {"TargetAccountID", "10001"},
                                      {"isLike", "1"}})["Status"]
                  .toInt(),
              1);

    // The detail's top level, topic, author, likers and comments each have fixed field sets,
    // checked one by one.
    const QJsonObject detail = ming.get("GetTopic", "TopicID=" + id);
    EXPECT_EQ(keysOf(detail), set({"Status", "Msg", "Topic", "TopicAccount", "LikeAccountItems",
                                   "CommentAccountItems"}));
    EXPECT_EQ(keysOf(detail["Topic"].toObject()),
              set({"TopicID", "Content", "Time", "IsLike", "IsComment", "ImagePath"}));
    EXPECT_EQ(keysOf(detail["TopicAccount"].toObject()),
              set({"AccountID", "AvatarUrl", "Nickname", "Gender", "SchoolName", "DepartmentName",
                   "ProfessionName", "Grade"}));
    const QJsonArray likers = detail["LikeAccountItems"].toArray();
    ASSERT_EQ(likers.size(), 1);
    EXPECT_EQ(keysOf(likers[0].toObject()), set({"ID", "AvatarUrl"}));
    EXPECT_EQ(likers[0].toObject()["ID"].toString(), "10002");
    const QJsonArray comments = detail["CommentAccountItems"].toArray();
    ASSERT_EQ(comments.size(), 2);
    const QJsonObject reply = comments[0].toObject();  // newest first
    EXPECT_EQ(keysOf(reply),
              set({"AvatarUrl", "SourceAccountName", "SourceAccountID", "TargetAccountName",
                   "TargetAccountID", "Content", "CommentTime"}));
    EXPECT_EQ(reply["SourceAccountID"].toString(), "10001");
    EXPECT_EQ(reply["TargetAccountName"].toString(), "小红");
    const QJsonObject plain = comments[1].toObject();
    // A Type 0 comment's target is its own author.
    EXPECT_EQ(plain["TargetAccountID"].toString(), plain["SourceAccountID"].toString());
    // IsComment is true when 小明 reads it, since he replied on this topic.
    EXPECT_TRUE(detail["Topic"].toObject()["IsComment"].toBool());

    // 小明 hears of the comment and the like, 小红 of the reply; reading clears the count.
    EXPECT_EQ(ming.get("GetTopicList", "PageIndex=1")["NewInfoNumber"].toInt(), unreadBefore + 2);
    // Messages come newest first: the like (Type 2), then the comment (Type 0). The reply reaches
    // 小红 as Type 1.
    const QJsonArray news = ming.get("GetNewInfo")["Items"].toArray();
    ASSERT_GE(news.size(), 2);
    const QJsonObject like = news[0].toObject();
    EXPECT_EQ(keysOf(like), set({"TopicID", "TopicImagePath", "Type", "AvatarUrl",
                                 "SourceAccountName", "TargetAccountName", "Content", "Time"}));
    EXPECT_EQ(like["TopicID"].toString(), id);
    EXPECT_EQ(like["Type"].toInt(), 2);
    EXPECT_EQ(news[1].toObject()["Type"].toInt(), 0);
    EXPECT_EQ(news[1].toObject()["Content"].toString(), "好看");
    // Reading GetNewInfo resets the unread count to 0.
    EXPECT_EQ(ming.get("GetTopicList", "PageIndex=1")["NewInfoNumber"].toInt(), 0);
    const QJsonObject toHong = hong.get("GetNewInfo")["Items"].toArray()[0].toObject();
    EXPECT_EQ(toHong["Type"].toInt(), 1);
    EXPECT_EQ(toHong["TargetAccountName"].toString(), "小红");

    // Unlike.
    hong.post("TopicLike",
              {{"TopicID", id.toStdString()}, {"TargetAccountID", "10001"}, {"isLike", "false"}});
    EXPECT_TRUE(ming.get("GetTopic", "TopicID=" + id)["LikeAccountItems"].toArray().isEmpty());
    // An unknown TopicID is refused with Status 1.
    EXPECT_EQ(ming.get("GetTopic", "TopicID=999")["Status"].toInt(), 1);
}

// A topic's detail is written as QJsonDocument writes its object (sorted keys, the same escapes),
// whatever its comments hold, and they read back as written, newest first.
TEST(StandInSquare, ADetailsCommentsAreWrittenAsTheirJsonObjectWouldBe) {
    StandIn s;
    Api ming(s, "sid-ming", StandIn::kSamplePhone);
    Api hong(s, "sid-hong", StandIn::kPayingPhone);
    // Uses the newest topic on the first page, which is 小明's account's.
    const QString id = ming.get("GetTopicList", "PageIndex=1")["TopicItems"]
                           .toArray()[0]
                           .toObject()["ID"]
                           .toString();
    // The texts cover quotes and backslashes, named control escapes, other control characters and
    // DEL, a closing script tag, surrogate pairs, a zero-width joiner, a combining accent, an RTL
    // override and the line separator.
    const QStringList texts{
        QStringLiteral("引号\"与反斜杠\\"),
        QStringLiteral("换行\n制表\t回车\r退格\b换页\f"),
        QString(QChar(0x01)) + QChar(0x1f) + QChar(0x7f) + QStringLiteral("/</script>"),
        QStringLiteral("表情😀\u200d👩 e\u0301 \u202eRTL\u2028é"),
    };
    for (const QString& text : texts)
        ASSERT_EQ(hong.post("TopicComment", {{"ID", id.toStdString()},
                                             {"TargetAccountID", "10001"},
                                             {"Content", text.toStdString()},
                                             {"Type", "0"}})["Status"]
                      .toInt(-1),
                  0);
    const QByteArray body = ming.raw("GetTopic", "TopicID=" + id);
    const QJsonDocument read = QJsonDocument::fromJson(body);
    ASSERT_TRUE(read.isObject());
    // The raw body must equal Qt's compact re-serialisation byte for byte, which requires sorted
    // keys and Qt's escaping.
    EXPECT_EQ(body, read.toJson(QJsonDocument::Compact));
    const QJsonArray comments = read["CommentAccountItems"].toArray();
    ASSERT_GE(comments.size(), texts.size());
    // Comments come newest first, so comment i holds the text i from the end. For example, comment
    // 0 holds the last text.
    for (qsizetype i = 0; i < texts.size(); ++i) {
        const QJsonObject comment = comments[i].toObject();
        EXPECT_EQ(comment["Content"].toString(), texts[texts.size() - 1 - i]);
        EXPECT_EQ(comment["SourceAccountName"].toString(), "小红");
        // 10001 was sent as the target, yet each Type 0 comment is stored targeting its author,
        // 10002.
        EXPECT_EQ(comment["TargetAccountID"].toString(), "10002");
    }
}

// Uploads are kept only as JPEG, PNG or GIF pictures that decode within the reader's limits, as
// topic photos and as an avatar: a compressed SVG (however much it would inflate to), an SVG or
// an icon is refused unread, whatever name and type it comes with, and so is a picture that would
// cost more to decode than it shows.
TEST(StandInSquare, OnlyJpegPngOrGifUploadsAreKept) {
    StandIn s;
    Api api(s, "sid-pictures", StandIn::kSamplePhone);
    struct Case {
        const char* what;
        QByteArray bytes;
        bool kept;
    };
    const QList<Case> cases = {
        {"a PNG", png(20, 10), true},
        {"a JPEG", zt::test::solidPicture(20, 10, Qt::darkCyan, "JPEG"), true},
        {"a GIF", zt::test::handMadeGif(20, 10, {qRgb(0, 139, 139)}, [](int, int) { return 0; }),
         true},
        {"a compressed SVG of 300 MB", zt::test::svgzInflatingTo(300'000'000), false},
        {"an SVG", "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"8\" height=\"8\"/>", false},
        {"an icon", zt::test::solidPicture(20, 10, Qt::darkCyan, "ICO"), false},
        {"a PNG cut short", zt::test::cutShortPng(), false},
        // Costing more to decode than they show.
        {"a progressive JPEG held whole in 104 MB", zt::test::jpegClaiming({6000, 6000}, true),
         false},
        {"a PNG of 20000 x 20000 bits", zt::test::blackBitmapPng(20000, 20000), false},
    };
    // SCOPED_TRACE names the case in any failure. The same bytes are tried as a topic photo and as
    // the avatar, each labelled as a picture type.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string bytes = c.bytes.toStdString();
        const QJsonObject topic = api.multipart(
            "Topic",
            {{"Content", "照片", "", ""}, {"Images", bytes, "quintavelo0d.jpeg", "image/jpeg"}});
        // Status 0 means kept, 1 means refused, and -1 means no Status came back.
        EXPECT_EQ(topic["Status"].toInt(-1), c.kept ? 0 : 1);
        const QJsonObject avatar =
            api.multipart("UpdateAvatar", {{"image", bytes, "fuck.png", "image/png"}});
        EXPECT_EQ(avatar["Status"].toInt(-1), c.kept ? 0 : 1);
        // The refusal message is checked only on the avatar path.
        if (!c.kept) EXPECT_EQ(avatar["Msg"].toString(), "图片无法识别");
    }
}

TEST(StandInProfile, RegionsCoverChinaAndNameTheChosenAreas) {
    StandIn s;
    Api api(s, "sid-p", StandIn::kSamplePhone);
    const QJsonObject regions = api.get("Regions");
    const QJsonArray provinces = regions["Items"].toArray();
    // The tree has 34 top-level entries, each with at least one city. Each child's ParentID equals
    // its parent's ID.
    EXPECT_EQ(provinces.size(), 34);
    int areas = 0;
    for (const auto& p : provinces) {
        const QJsonObject province = p.toObject();
        EXPECT_EQ(keysOf(province), set({"ID", "Name", "ParentID", "Items"}));
        EXPECT_FALSE(province["Items"].toArray().isEmpty())
            << province["Name"].toString().toStdString();
        for (const auto& c : province["Items"].toArray()) {
            const QJsonObject city = c.toObject();
            EXPECT_EQ(city["ParentID"], province["ID"]);
            EXPECT_TRUE(city["Items"].isArray());
            for (const auto& a : city["Items"].toArray()) {
                EXPECT_EQ(keysOf(a.toObject()), set({"ID", "Name", "ParentID"}));
                EXPECT_EQ(a.toObject()["ParentID"], city["ID"]);
                ++areas;
            }
        }
    }
    // More than 150 leaf areas across all cities.
    EXPECT_GT(areas, 150);

    // The hometown accepts the leaf AreaID 440301, and Personal resolves it into province, city
    // and area names.
    EXPECT_EQ(api.post("UpdateHometown", {{"AreaID", "440301"}})["Status"].toInt(-1), 0);
    // Location refuses 440000, so it still names the sample area checked below.
    EXPECT_EQ(api.post("UpdateLocation", {{"AreaID", "440000"}})["Status"].toInt(), 1);
    const QJsonObject me = api.get("Personal");
    EXPECT_EQ(me["HometownProvinceName"].toString(), "广东省");
    EXPECT_EQ(me["HometownCityName"].toString(), "珠海市");
    EXPECT_EQ(me["HometownAreaName"].toString(), "香洲区");
    EXPECT_EQ(me["LocationAreaName"].toString(), "徐汇区");
}

TEST(StandInProfile, FieldsLabelsRecordsAndQrCode) {
    StandIn s;
    Api api(s, "sid-p", StandIn::kSamplePhone);
    EXPECT_EQ(api.post("UpdateNickname", {{"Nickname", "阿明"}})["Status"].toInt(-1), 0);
    // Three characters are accepted as a nickname, but six are refused.
    EXPECT_EQ(api.post("UpdateNickname", {{"Nickname", "一二三四五六"}})["Status"].toInt(), 1);
    EXPECT_EQ(api.post("UpdateGender", {{"gender", "0"}})["Status"].toInt(-1), 0);
    // Gender 5 is refused; 0 is accepted and read back.
    EXPECT_EQ(api.post("UpdateGender", {{"gender", "5"}})["Status"].toInt(), 1);
    EXPECT_EQ(
        api.post("UpdateAge",
                 {{"Age", "21"}, {"Constellation", "狮子座"}, {"Birthday", "1994-08-01"}})["Status"]
            .toInt(-1),
        0);
    EXPECT_EQ(api.post("UpdateSignature", {{"Content", "你好"}})["Status"].toInt(-1), 0);
    QJsonObject me = api.get("Personal");
    EXPECT_EQ(me["Nickname"].toString(), "阿明");
    EXPECT_EQ(me["Gender"].toInt(-1), 0);
    EXPECT_EQ(me["Age"].toInt(), 21);
    EXPECT_EQ(me["Constellation"].toString(), "狮子座");
    EXPECT_EQ(me["Signature"].toString(), "你好");
    EXPECT_EQ(me["UniversityRecordItems"].toArray()[0].toObject()["SchoolName"].toString(),
              "示例大学");

    // Labels: hot ones with colours; the user's replaced by the saved list, new names added.
    const QJsonArray hot = api.get("HotLabel")["Items"].toArray();
    ASSERT_GE(hot.size(), 5);
    EXPECT_EQ(keysOf(hot[0].toObject()), set({"ID", "Name", "ColorR", "ColorG", "ColorB"}));
    // The names are comma-separated and the empty leading entry is dropped, leaving two labels in
    // the order given. The field name is spelled LableNameList exactly.
    EXPECT_EQ(api.post("Label", {{"LableNameList", ",摄影,夜跑"}})["Status"].toInt(-1), 0);
    const QJsonArray mine = api.get("Label")["Items"].toArray();
    ASSERT_EQ(mine.size(), 2);
    EXPECT_EQ(mine[0].toObject()["Name"].toString(), "摄影");
    EXPECT_EQ(mine[1].toObject()["Name"].toString(), "夜跑");
    // The new label gets a colour whose components do not all equal zero.
    EXPECT_GT(mine[1].toObject()["ColorR"].toInt() + mine[1].toObject()["ColorG"].toInt() +
                  mine[1].toObject()["ColorB"].toInt(),
              0);

    // Records: added with an id, changed by "id", another's or unknown id refused.
    const QJsonObject added = api.post("OtherRecord", {{"schoolName", "北京市第八中学"},
                                                       {"StartTime", "2007"},
                                                       {"EndTime", "2010"},
                                                       {"GradeName", "初中"}});
    // An added record replies with its fields under their API names, plus a fresh ID, next to
    // Status and Msg.
    EXPECT_EQ(keysOf(added),
              set({"ID", "GradeName", "SchoolName", "StartTime", "EndTime", "Status", "Msg"}));
    const std::string id = added["ID"].toString().toStdString();
    // A change is a PUT naming the record by lowercase id with all fields given again.
    EXPECT_EQ(api.post("OtherRecord",
                       {{"id", id},
                        {"schoolName", "北京市第九中学"},
                        {"StartTime", "2007"},
                        {"EndTime", "2010"},
                        {"GradeName", "初中"}},
                       "PUT")["Status"]
                  .toInt(-1),
              0);
    // An unknown id is refused with Status 1.
    EXPECT_EQ(api.post("OtherRecord",
                       {{"id", "999"},
                        {"schoolName", "x"},
                        {"StartTime", "1"},
                        {"EndTime", "2"},
                        {"GradeName", "小学"}},
                       "PUT")["Status"]
                  .toInt(),
              1);
    // A form with only schoolName is refused.
    const QJsonObject refused = api.post("OtherRecord", {{"schoolName", "北京市第八中学"}});
    EXPECT_EQ(refused["Status"].toInt(), 1);
    EXPECT_TRUE(refused.contains("ID"));  // still reads as a record, so its message shows
    me = api.get("Personal");
    const QJsonArray records = me["OtherRecordItems"].toArray();
    // Two records remain, and the second carries the name the PUT gave it.
    ASSERT_EQ(records.size(), 2);
    EXPECT_EQ(records[1].toObject()["SchoolName"].toString(), "北京市第九中学");

    const QJsonObject qr = api.get("GetQRCode");
    EXPECT_EQ(qr["Status"].toInt(-1), 0);
    // The QR code is fetched from the address GetQRCode returned and decoded as PNG.
    const QImage code = QImage::fromData(api.fetch(qr["QrCodeUrl"].toString()), "PNG");
    ASSERT_FALSE(code.isNull());
    // The code is square and white at its top-left corner.
    EXPECT_EQ(code.width(), code.height());
    EXPECT_EQ(code.pixelColor(0, 0), QColor(Qt::white));
}
