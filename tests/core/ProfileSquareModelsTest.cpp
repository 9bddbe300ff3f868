// The profile and Square reply models: what parses, and the heights the rows are sized with,
// checked against the project's own text measuring.

#include <gtest/gtest.h>

#include <cmath>

#include "core/Constant.h"
#include "core/api/ZTResponseSignal.h"
#include "core/model/ZTGender.h"
#include "core/model/ZTLabelResponse.h"
#include "core/model/ZTQRCodeResult.h"
#include "core/model/ZTRegions.h"
#include "core/model/ZTSquareNewInfo.h"
#include "core/model/ZTTopicDetailResponse.h"
#include "core/model/ZTTopicList.h"
#include "core/model/ZTUserInfo.h"
#include "platform/ui/controls/TextMeasure.h"

namespace {

// Long enough to wrap onto several lines at every width used here, so each height check compares a
// real multi-line measure and not a one-line one.
const QString kLong = QStringLiteral(
    "校园里的银杏叶黄了，随手拍几张。下雨天在教室自习，听着雨声特别安静。图书馆四楼的窗边是最好"
    "的自习位置，周末社团招新，欢迎来摄影社看看。");

// Narrows the measured height to float so that EXPECT_FLOAT_EQ compares it at the same precision
// as the models' float heights.
float measured(const QString& text, double width, double fontSize) {
    return float(platform::sizeWithWidth(text, width, fontSize).height());
}

// Passing withGrade false leaves out the Grade key, which the feed test uses to show that a
// missing Grade rejects the whole page.
QByteArray author(bool withGrade = true) {
    QByteArray a = R"({"ID":"7","AvatarUrl":"","Nickname":"小红","Gender":2,"SchoolName":"s",
                       "DepartmentName":"d","ProfessionName":"p")";
    if (withGrade) a += R"(,"Grade":"2015")";
    return a + "}";
}

// The extra text goes after the author object and before the closing brace, so it must start with
// a comma. There is no Content key, so the parsed content stays null.
QByteArray topic(const QByteArray& extra = {}, int photos = 0, bool withGrade = true) {
    QStringList urls;
    for (int i = 0; i < photos; ++i) urls << QString("\"http://h/%1.png\"").arg(i);
    return R"({"ID":"1","Time":"2015-10-01 12:00","LikeNumber":2,"CommentNumber":1,)"
           R"("IsLike":true,"IsComment":false,"ImagePath":[)" +
           urls.join(',').toUtf8() + "],\"TopicAccountItem\":" + author(withGrade) + extra + "}";
}

// Builds the item directly, without JSON, and fills only imagePath, because the grid height
// depends only on the number of addresses.
std::shared_ptr<ZTTopicItem> topicWithPhotos(int n) {
    auto t = std::make_shared<ZTTopicItem>();
    for (int i = 0; i < n; ++i) t->imagePath << QString("http://h/%1").arg(i);
    return t;
}

}  // namespace

// ---- profile -----------------------------------------------------------------------------------

TEST(ProfileModels, UserInfoPresenceRules) {
    // The closing brace is left off so that each case can append its own keys and then "}".
    const QByteArray base =
        R"({"Status":0,"ID":"1","AvatarUrl":"","Nickname":"小明","Gender":1,"Age":20)";
    auto plain = platform::fromJson<ZTUserInfo>(base + "}");
    ASSERT_NE(plain, nullptr);
    EXPECT_TRUE(plain->signature.isNull());
    EXPECT_FALSE(plain->lableItems);
    // With no Signature in the reply, the height falls back to its padding of 40.
    EXPECT_FLOAT_EQ(plain->signatureHeight(), 40);

    // Derived, never taken from the reply.
    auto stated = platform::fromJson<ZTUserInfo>(base + R"(,"SignatureHeight":999})");
    ASSERT_NE(stated, nullptr);
    // A SignatureHeight sent in the reply is ignored, because the value is always computed from
    // the signature text.
    EXPECT_FLOAT_EQ(stated->signatureHeight(), 40);

    plain->signature = kLong;
    // The height is the signature measured at width 200 and font size 14, plus 40. For example, a
    // measure of 60 gives 100.
    EXPECT_FLOAT_EQ(plain->signatureHeight(), measured(kLong, 200, 14) + 40);
    EXPECT_GT(plain->signatureHeight(), 40 + measured("x", 200, 14));

    // One broken record breaks the whole profile.
    platform::Error error;
    // The record has no GradeName, so parsing returns null and the error's key path names the
    // missing key.
    EXPECT_EQ(platform::fromJson<ZTUserInfo>(
                  base + R"(,"OtherRecordItems":[{"ID":"1","SchoolName":"s","StartTime":"2010",)"
                         R"("EndTime":"2013"}]})",
                  &error),
              nullptr);
    EXPECT_TRUE(
        error.userInfo.value(platform::kJsonModelKeyPathKey).toString().contains("GradeName"));

    // Keys such as "ProfressionName" and "Degress" are used as they stand, because those are the
    // keys the model reads.
    auto full = platform::fromJson<ZTUserInfo>(
        base + R"(,"LableItems":[{"ID":"3","Name":"篮球","ColorR":1,"ColorG":2,"ColorB":3}],)"
               R"("UniversityRecordItems":[{"ID":"U","SchoolName":"s","DepartmentName":"d",)"
               R"("ProfressionName":"p","StartTime":"2015-09-01T00:00:00+0800","EndTime":0,)"
               R"("Degress":1,"Status":0}]})");
    ASSERT_NE(full, nullptr);
    EXPECT_EQ(full->lableItems->at(0)->colorB, 3);
    const auto& uni = full->universityRecordItems->at(0);
    // The start time carries its +0800 offset, and the check compares an absolute epoch count, so
    // the offset is applied when it is read.
    EXPECT_EQ(uni->startTime.toSecsSinceEpoch(), 1441036800);
    // A numeric EndTime of 0 reads as the epoch itself rather than failing.
    EXPECT_EQ(uni->endTime.toSecsSinceEpoch(), 0);
}

// Each of the three levels must carry an Items key. An empty list at the innermost level is
// enough.
TEST(ProfileModels, RegionTreeNeedsEveryLevel) {
    const QByteArray good =
        R"({"Status":0,"Items":[{"ID":"1","Name":"广东省","ParentID":"0","Items":[)"
        R"({"ID":"2","Name":"东莞市","ParentID":"1","Items":[]}]}]})";
    auto tree = platform::fromJson<ZTRegions>(good);
    ASSERT_NE(tree, nullptr);
    EXPECT_TRUE(tree->items[0]->items[0]->items.isEmpty());
    // Written back with the same keys, it reads again as the same tree.
    EXPECT_EQ(platform::fromJson<ZTRegions>(tree->toJsonData())->toJsonData(), tree->toJsonData());

    QByteArray noAreas = good;
    // Removing only the innermost empty Items makes the whole tree fail to parse.
    noAreas.replace(R"(,"Items":[]})", "}");
    EXPECT_EQ(platform::fromJson<ZTRegions>(noAreas), nullptr);
}

TEST(ProfileModels, LabelsQrCodeAndGender) {
    // A label made from a name gets an ID that is empty but not null, and all three colour
    // components are zero.
    auto typed = ZTLableItem::labelItemWithName("吃货");
    EXPECT_EQ(typed->iD, "");
    EXPECT_FALSE(typed->iD.isNull());
    EXPECT_EQ(typed->colorR + typed->colorG + typed->colorB, 0);

    // A reply holding only Status is rejected, and the QR result is accepted only when QrCodeUrl
    // is present.
    EXPECT_EQ(platform::fromJson<ZTLabelResponse>(R"({"Status":0})"), nullptr);
    EXPECT_NE(platform::fromJson<ZTQRCodeResult>(R"({"Status":0,"QrCodeUrl":"http://q"})"),
              nullptr);
    EXPECT_EQ(platform::fromJson<ZTQRCodeResult>(R"({"Status":0,"Nickname":"x"})"), nullptr);

    // Code 3 has no name and maps to an empty string.
    const std::pair<quint64, const char*> genders[] = {{0, "保密"}, {1, "男"}, {2, "女"}, {3, ""}};
    for (const auto& [code, text] : genders) EXPECT_EQ(ZTGender::genderStr(code), text) << code;
}

// Per the table, a record with no Status passes as if it were 0. Status 1 with a non-empty Msg
// fails, with the Msg as the error domain. Status 1 with an empty Msg still passes.
TEST(ProfileModels, AddedRecordCheckCountsAnAbsentStatusAsZero) {
    struct Row {
        const char* body;
        std::optional<QString> error;  // the error's domain, none when it passes
    } rows[] = {
        {R"({"ID":"1","GradeName":"g","SchoolName":"s","StartTime":"1","EndTime":"2"})",
         std::nullopt},
        {R"({"ID":"1","GradeName":"g","SchoolName":"s","StartTime":"1","EndTime":"2",)"
         R"("Status":0,"Msg":"好"})",
         std::nullopt},
        {R"({"ID":"","GradeName":"g","SchoolName":"s","StartTime":"1","EndTime":"2",)"
         R"("Status":1,"Msg":"重复"})",
         QString("重复")},
        {R"({"ID":"","GradeName":"g","SchoolName":"s","StartTime":"1","EndTime":"2",)"
         R"("Status":1,"Msg":""})",
         std::nullopt},
    };
    for (const Row& r : rows) {
        auto item = platform::fromJson<ZTOtherRecordItem>(r.body);
        ASSERT_NE(item, nullptr) << r.body;
        std::optional<platform::Error> failed;
        bool passed = false;
        // The checks right after subscribe only hold if the signal calls back before subscribe
        // returns.
        ZTResponseSignal::responseModelSignal(item).subscribe(
            [&](const std::shared_ptr<ZTOtherRecordItem>& v) { passed = v == item; },
            [&](const platform::Error& e) { failed = e; });
        // A pass counts only when the very same pointer that went in is delivered.
        EXPECT_EQ(passed, !r.error) << r.body;
        if (r.error) {
            ASSERT_TRUE(failed);
            EXPECT_EQ(failed->domain, *r.error);
        }
    }
}

// ---- square ------------------------------------------------------------------------------------

TEST(SquareModels, FeedPagePresenceRules) {
    // A page with no TopicItems still parses, and its list pointer stays empty.
    auto empty = platform::fromJson<ZTTopicList>(R"({"Status":0,"PageIndex":3,"NewInfoNumber":1})");
    ASSERT_NE(empty, nullptr);
    EXPECT_FALSE(empty->topicItems);

    auto page = platform::fromJson<ZTTopicList>(
        R"({"Status":0,"PageIndex":1,"NewInfoNumber":0,"TopicItems":[)" + topic() + "]}");
    ASSERT_NE(page, nullptr);
    const auto& item = page->topicItems->at(0);
    EXPECT_TRUE(item->content.isNull());
    // Null content measures to a height of 0.
    EXPECT_FLOAT_EQ(item->contentHeight(), 0);
    EXPECT_EQ(item->topicAccountItem->gender, 2u);
    // The derived heights are not part of the written form.
    EXPECT_FALSE(item->toJsonObject().contains("ContentHeight"));
    EXPECT_FALSE(item->toJsonObject().contains("ImageHeight"));

    // A single author without Grade makes the whole feed page fail to parse.
    EXPECT_EQ(platform::fromJson<ZTTopicList>(R"({"Status":0,"PageIndex":1,"NewInfoNumber":0,)"
                                              R"("TopicItems":[)" +
                                              topic({}, 0, false) + "]}"),
              nullptr);
}

TEST(SquareModels, PhotoGridHeights) {
    // Each photo cell is 0.33 of the screen width minus 40.
    const double s = Constant::topicItemImageSize().height();
    EXPECT_NEAR(s, (Constant::screenWidth() - 40) * 0.33, 1e-9);
    // The heights follow rows × s + 5 × rows + 10, with three photos to a row. For example, 4
    // photos make 2 rows: 2s + 10 + 10 = 2s + 20. With no photos only the 10 remains.
    const std::pair<int, double> rows[] = {{0, 10},         {1, s + 15},     {3, s + 15},
                                           {4, 2 * s + 20}, {7, 3 * s + 25}, {9, 3 * s + 25}};
    for (const auto& [photos, height] : rows) {
        EXPECT_FLOAT_EQ(topicWithPhotos(photos)->imageHeight(), float(height)) << photos;

        ZTTopicDetailResponse detail;
        detail.topic = std::make_shared<ZTTopicDetail>();
        detail.topic->imagePath = topicWithPhotos(photos)->imagePath;
        // The detail reply gives no height at all when there are no photos, where the feed item
        // gives 10.
        if (photos == 0) {
            EXPECT_FALSE(detail.imageHeight().has_value());
        } else {
            EXPECT_FLOAT_EQ(detail.imageHeight().value(), float(height)) << photos;
        }
    }
    // Loaded pictures, when there are any, count instead of the addresses.
    ZTTopicDetailResponse detail;
    detail.topic = std::make_shared<ZTTopicDetail>();
    detail.topic->imagePath = topicWithPhotos(1)->imagePath;
    // Four loaded images replace the single address in the count, giving two rows: 2s + 20.
    detail.imageInstance = QList<QImage>(4, QImage(1, 1, QImage::Format_RGB32));
    EXPECT_FLOAT_EQ(detail.imageHeight().value(), float(2 * s + 20));
    EXPECT_FLOAT_EQ(ZTTopicItem::headerHeight(), 78);
    EXPECT_FLOAT_EQ(ZTTopicDetailResponse::headerHeight(), 88);
}

TEST(SquareModels, TextHeightsUseTheOneMeasure) {
    const double w = Constant::screenWidth();
    ZTTopicItem item;
    item.content = kLong;
    // Feed text is measured at the screen width minus 20, at font size 15.
    EXPECT_FLOAT_EQ(item.contentHeight(), measured(kLong, w - 20, 15));
    EXPECT_GT(item.contentHeight(), measured("x", w - 20, 15));  // more than one line

    ZTTopicDetailResponse detail;
    detail.topic = std::make_shared<ZTTopicDetail>();
    detail.topic->content = kLong;
    EXPECT_FLOAT_EQ(detail.contentHeight(), item.contentHeight());

    ZTTopicDetailCommentItem comment;
    comment.content = kLong;
    comment.targetAccountName = "小红";
    // Comments are measured at half the screen width plus 16. heightForStringWidth also measures
    // the reply prefix that carries the target's name.
    EXPECT_FLOAT_EQ(comment.contentHeight(), measured(kLong, w * 0.5, 15) + 16);
    EXPECT_FLOAT_EQ(comment.heightForStringWidth(),
                    measured("回复 小红:" + kLong, w * 0.5, 15) + 16);

    ZTSquareNewInfoItem info;
    info.content = kLong;
    info.targetAccountName = "小红";
    // Type 0 is measured at w − 136, and type 1 measures the prefixed text at w − 116. Type 2
    // takes the like image's height, type 3 is fixed at 40, and any other type, such as 7, gives
    // 0.
    const std::pair<quint64, float> types[] = {
        // At the widths of the rows' text views: between the avatars, the reply 20 further.
        {0, measured(kLong, w - 136, 15)},
        {1, measured("回复小红:" + kLong, w - 116, 15)},
        {2, float(Constant::likePressImage().size().height())},
        {3, 40},
        {7, 0}};
    for (const auto& [type, height] : types) {
        info.type = type;
        EXPECT_FLOAT_EQ(info.contentHeight(), height) << type;
    }
    info.content = QString();
    info.type = 3;
    // Type 3 stays at 40 even when there is no content.
    EXPECT_FLOAT_EQ(info.contentHeight(), 40);
}

TEST(SquareModels, DetailListsAndTheFeedTopicMadeOfIt) {
    ZTTopicDetailResponse detail;
    // Likers are laid out nine to a row at 35 each: 1 to 9 give 35, 10 to 18 give 70, and none
    // gives 0.
    const std::pair<int, float> likers[] = {{0, 0}, {1, 35}, {9, 35}, {10, 70}, {18, 70}};
    for (const auto& [n, height] : likers) {
        detail.likeAccountItems.clear();
        for (int i = 0; i < n; ++i)
            detail.likeAccountItems.append(std::make_shared<ZTTopicDetailLikeItem>());
        EXPECT_FLOAT_EQ(detail.likeAccountItemsHeight(), height) << n;
    }

    const QByteArray body =
        R"({"Status":0,"Topic":{"TopicID":"9","Content":"c","Time":"t","IsLike":true,)"
        R"("IsComment":true,"ImagePath":["a","b"]},"TopicAccount":{"AccountID":"7",)"
        R"("AvatarUrl":"http://a","Nickname":"n","Gender":1,"SchoolName":"s","DepartmentName":"d",)"
        R"("ProfessionName":"p","Grade":"g"},"LikeAccountItems":[{"ID":"1","AvatarUrl":""},)"
        R"({"ID":"2","AvatarUrl":""},{"ID":"3","AvatarUrl":""},{"ID":"4","AvatarUrl":""}],)"
        R"("CommentAccountItems":[)"
        R"({"AvatarUrl":"","SourceAccountName":"a","SourceAccountID":"1","TargetAccountName":"a",)"
        R"("TargetAccountID":"1","Content":"x","CommentTime":"t"},)"
        R"({"AvatarUrl":"","SourceAccountName":"b","SourceAccountID":"2","TargetAccountName":"a",)"
        R"("TargetAccountID":"1","Content":"y","CommentTime":"t"}]})";
    auto reply = platform::fromJson<ZTTopicDetailResponse>(body);
    ASSERT_NE(reply, nullptr);
    // Two short one-line comments together come to 130.
    EXPECT_FLOAT_EQ(reply->commentAccountItemHeight(), 130);
    const QByteArray before = reply->toJsonData();

    // likeNumber and commentNumber are taken from the list lengths, 4 and 2. The IDs come from
    // TopicID and AccountID.
    auto item = reply->mapToTopicItem();
    EXPECT_EQ(item->iD, "9");
    EXPECT_EQ(item->likeNumber, 4);
    EXPECT_EQ(item->commentNumber, 2);
    EXPECT_TRUE(item->isLike && item->isComment);
    EXPECT_EQ(item->imagePath, QStringList({"a", "b"}));
    EXPECT_EQ(item->topicAccountItem->iD, "7");
    EXPECT_EQ(item->topicAccountItem->avatarUrl, "http://a");
    EXPECT_EQ(item->topicAccountItem->grade, "g");
    // A copy: changing the feed topic leaves the detail as it was.
    item->imagePath.append("c");
    EXPECT_EQ(reply->toJsonData(), before);

    // A new-info reply holding only Status is rejected.
    EXPECT_EQ(platform::fromJson<ZTSquareNewInfo>(R"({"Status":0})"), nullptr);
}
