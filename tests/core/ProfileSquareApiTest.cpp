// The profile and Square operations against the stand-in service: what each sends (method,
// path, parameters with their exact names), the model its reply becomes, and its signal terms.

#include <gtest/gtest.h>
#include <httplib.h>

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QThread>
#include <QUrl>
#include <functional>

#include "core/Constant.h"
#include "core/api/ZTApiSquareService.h"
#include "core/api/ZTApiUserInfoService.h"
#include "core/api/ZTResponseSignal.h"
#include "core/cache/ZTSQLitManager.h"
#include "core/cache/ZTSQLiteTool.h"
#include "core/model/ZTVersion.h"
#include "platform/foundation/Paths.h"
#include "platform/net/ReachabilityMonitor.h"
#include "tests/core/OperationsFixture.h"
#include "tests/support/StandIn.h"
#include "tests/support/TestEnv.h"

using Square = ZTApiSquareService;
using Profile = ZTApiUserInfoService;

namespace {

// A solid-colour RGB32 image; because every pixel shares the colour, any sampled pixel can be
// compared against it after a round trip.
QImage picture(int w, int h, QColor colour) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// Wraps each image with no first argument (nullopt), keeping the list order that the photo-part
// checks rely on.
QList<ZTFetchImage> fetched(const QList<QImage>& images) {
    QList<ZTFetchImage> out;
    for (const QImage& i : images) out.append(ZTFetchImage(std::nullopt, platform::Image(i)));
    return out;
}

// An education record with fixed fields; an empty id is used for adding, "1" for modifying, and
// only the modify case expects an "id" field in the form.
std::shared_ptr<ZTOtherRecordItem> record(const QString& id) {
    auto r = std::make_shared<ZTOtherRecordItem>();
    r->iD = id;
    r->schoolName = "北京市第八中学";
    r->startTime = "2007";
    r->endTime = "2010";
    r->gradeName = "初中";
    return r;
}

// ---- every operation, as a table -------------------------------------------------------------

struct OpCase {
    const char* name;
    // Used both as the path after /api/ and as the key for the server's request counts; "Label"
    // and "OtherRecord" are each shared by two cases that differ by method.
    const char* op;
    const char* method;
    // Builds a fresh signal on each call, so the failure and unreadable-body steps send new
    // requests instead of replaying the first reply.
    std::function<AnySignal()> call;
    QJsonObject params;  // exactly the query (GET) or form fields (POST, PUT)
    // Whether the signal completes after its single value; the other operations stay open after
    // emitting.
    bool completes;
    bool wrapped;         // failures wrapped ("网络访问异常", 1) rather than passed on
    bool parseUnchecked;  // a body that does not parse is an absent value, not an error
    // Runs on the emitted model after the generic checks; built with is<M> to verify the model
    // type first.
    std::function<void(const JsonModel*)> check;
};

template <typename M>
std::function<void(const JsonModel*)> is(std::function<void(const M&)> more = {}) {
    // dynamic_cast confirms the reply model's type; a failing ASSERT_NE only returns from this
    // lambda, so the extra checks are skipped instead of dereferencing null.
    return [more](const JsonModel* m) {
        auto typed = dynamic_cast<const M*>(m);
        ASSERT_NE(typed, nullptr);
        if (more) more(*typed);
    };
}

void okEnvelope(const ZTBaseResponseModel& m) {
    // Prints the server's msg when the status is not 0, so a rejected call shows why.
    EXPECT_EQ(m.status, 0) << m.msg.toStdString();
}

// One row per operation, run through SendsItsRequestAndKeepsItsTerms; params must match the sent
// query or form exactly, so an extra or renamed field fails the case.
const OpCase kCases[] = {
    {"UpdateNickname",
     "UpdateNickname",
     "POST",
     [] { return erase(Profile::apiUpdateNicknameWithNickname("阿明")); },
     {{"Nickname", "阿明"}},
     false,
     false,
     false,
     is<ZTBaseResponseModel>(okEnvelope)},
    {"GetQRCode",
     "GetQRCode",
     "GET",
     [] { return erase(Profile::apiQRCode()); },
     {},
     false,
     false,
     false,
     is<ZTQRCodeResult>([](const ZTQRCodeResult& m) {
         EXPECT_TRUE(m.qrCodeUrl.contains("/files/qrcode"));
         EXPECT_EQ(m.accountID, "10001");
     })},
    {"UpdateGender",
     "UpdateGender",
     "POST",
     [] { return erase(Profile::apiUpdateGenderWithGenderType(2)); },
     {{"gender", "2"}},
     false,
     false,
     false,
     is<ZTBaseResponseModel>(okEnvelope)},
    {"Regions",
     "Regions",
     "GET",
     [] { return erase(Profile::apiFetchRegion()); },
     {},
     false,
     false,
     false,
     is<ZTRegions>([](const ZTRegions& m) { EXPECT_EQ(m.items.size(), 34); })},
    {"UpdateAge",
     "UpdateAge",
     "POST",
     [] {
         // Arguments go in as constellation, age, birthday, but arrive as the form fields
         // Constellation, Age and Birthday.
         return erase(Profile::apiUpdateBirthdayWithConstellation("双鱼座", "19", "1996-03-01"));
     },
     {{"Age", "19"}, {"Constellation", "双鱼座"}, {"Birthday", "1996-03-01"}},
     false,
     false,
     false,
     is<ZTBaseResponseModel>(okEnvelope)},
    {"UpdateSignature",
     "UpdateSignature",
     "POST",
     [] { return erase(Profile::apiUpdateSignatureWithSign("天天向上")); },
     {{"Content", "天天向上"}},
     false,
     false,
     false,
     is<ZTBaseResponseModel>(okEnvelope)},
    {"Personal",
     "Personal",
     "GET",
     [] { return erase(Profile::apiFetchPerson()); },
     {},
     false,
     false,
     false,
     is<ZTUserInfo>([](const ZTUserInfo& m) {
         EXPECT_EQ(m.nickname, "小明");
         EXPECT_EQ(m.hometownAreaName, "海淀区");
         ASSERT_TRUE(m.lableItems);
         EXPECT_EQ(m.lableItems->size(), 2);
         ASSERT_TRUE(m.otherRecordItems);
         EXPECT_EQ(m.otherRecordItems->at(0)->gradeName, "高中");
     })},
    {"HotLabel",
     "HotLabel",
     "GET",
     [] { return erase(Profile::apiFetchHotLabel()); },
     {},
     true,
     false,
     false,
     is<ZTLabelResponse>([](const ZTLabelResponse& m) { EXPECT_GE(m.items.size(), 5); })},
    {"UpdateLabel",
     "Label",
     "POST",
     [] { return erase(Profile::apiUpdateLabel(",摄影,旅行")); },
     {{"LableNameList", ",摄影,旅行"}},
     false,
     false,
     false,
     is<ZTBaseResponseModel>(okEnvelope)},
    {"PersonalLabel",
     "Label",
     "GET",
     [] { return erase(Profile::apiFetchPersonalLabel()); },
     {},
     true,
     false,
     false,
     is<ZTLabelResponse>([](const ZTLabelResponse& m) {
         ASSERT_EQ(m.items.size(), 2);
         EXPECT_EQ(m.items[0]->name, "学霸");
     })},
    {"UpdateHometown",
     "UpdateHometown",
     "POST",
     [] { return erase(Profile::apiUpdateHometown("310102")); },
     {{"AreaID", "310102"}},
     false,
     false,
     false,
     is<ZTBaseResponseModel>(okEnvelope)},
    {"UpdateLocation",
     "UpdateLocation",
     "POST",
     [] { return erase(Profile::apiUpdateLocation("440301")); },
     {{"AreaID", "440301"}},
     false,
     false,
     false,
     is<ZTBaseResponseModel>(okEnvelope)},
    {"UpdateAvatar",
     "UpdateAvatar",
     "POST",
     [] { return erase(Profile::apiUpdateAvatar(picture(40, 30, Qt::red))); },
     {},
     false,
     false,
     false,
     is<ZTBaseResponseModel>(okEnvelope)},
    {"AddRecord",
     "OtherRecord",
     "POST",
     [] { return erase(Profile::apiAddDegressRecordWithRecordItem(record(QString()))); },
     {{"schoolName", "北京市第八中学"},
      {"StartTime", "2007"},
      {"EndTime", "2010"},
      {"GradeName", "初中"}},
     false,
     false,
     false,
     is<ZTOtherRecordItem>([](const ZTOtherRecordItem& m) {
         EXPECT_FALSE(m.iD.isEmpty());
         EXPECT_EQ(m.schoolName, "北京市第八中学");
         EXPECT_EQ(m.status.value_or(-1), 0);
     })},
    {"ModifyRecord",
     "OtherRecord",
     "PUT",
     [] { return erase(Profile::apiModifyDegressRecordWithRecordItem(record("1"))); },
     {{"id", "1"},
      {"schoolName", "北京市第八中学"},
      {"StartTime", "2007"},
      {"EndTime", "2010"},
      {"GradeName", "初中"}},
     false,
     false,
     false,
     is<ZTBaseResponseModel>(okEnvelope)},
    {"GetTopicList",
     "GetTopicList",
     "GET",
     [] { return erase(Square::apifetchTopicListSignal(2)); },
     {{"PageIndex", "2"}},
     true,
     true,
     false,
     is<ZTTopicList>([](const ZTTopicList& m) {
         EXPECT_EQ(m.pageIndex, 2);
         ASSERT_TRUE(m.topicItems);
         EXPECT_EQ(m.topicItems->size(), 10);
     })},
    {"PostTopic",
     "Topic",
     "POST",
     [] {
         // PostTopic is the only row with parseUnchecked set: a 2xx body that does not parse gives
         // a null value and completion instead of an error.
         return erase(
             Square::apiPostTopicSignalWithContent("新话题", fetched({picture(8, 8, Qt::blue)})));
     },
     {{"Content", "新话题"}},
     true,
     false,
     true,
     is<ZTBaseResponseModel>(okEnvelope)},
    {"TopicComment",
     "TopicComment",
     "POST",
     [] { return erase(Square::apiPostTopicCommentWithContent("说得好", "25", "10002", 1)); },
     {{"ID", "25"}, {"TargetAccountID", "10002"}, {"Content", "说得好"}, {"Type", "1"}},
     true,
     false,
     false,
     is<ZTBaseResponseModel>(okEnvelope)},
    {"GetNewInfo",
     "GetNewInfo",
     "GET",
     [] { return erase(Square::apifetchTopicNewInfos()); },
     {},
     true,
     false,
     false,
     is<ZTSquareNewInfo>([](const ZTSquareNewInfo& m) { EXPECT_FALSE(m.items.isEmpty()); })},
    {"GetTopic",
     "GetTopic",
     "GET",
     [] { return erase(Square::apiFetchTopiccWithTopicId("25")); },
     {{"TopicID", "25"}},
     false,
     false,
     false,
     is<ZTTopicDetailResponse>([](const ZTTopicDetailResponse& m) {
         EXPECT_EQ(m.topic->topicID, "25");
         EXPECT_EQ(m.likeAccountItems.size(), 3);
         EXPECT_EQ(m.commentAccountItems.size(), 3);
     })},
};

// Combines the signed-in fixture with a table row as the test parameter.
class EveryOperation : public Operations, public ::testing::WithParamInterface<OpCase> {};

TEST_P(EveryOperation, SendsItsRequestAndKeepsItsTerms) {
    const OpCase& c = GetParam();

    // Started on the first subscription, not before.
    AnySignal s = c.call();
    // Creating the signal alone sends nothing; the 150 ms spin gives an eager request time to
    // arrive before the zero count is checked.
    zt::test::spin(150);
    EXPECT_EQ(standin.countOf(c.op), 0);

    // A subscriber that goes away leaves the shared request running for the next one.
    Outcome gone;
    // Subscribing and disposing at once starts the request; run(s) then receives that same
    // request's value, as the count of one below proves.
    listen(s, gone).dispose();
    // run waits for the first value or the end, then spins 50 ms so a completion that follows the
    // value is recorded.
    Outcome out = run(s);
    ASSERT_FALSE(out.error) << out.error->debugString().toStdString();
    ASSERT_EQ(out.values.size(), 1u);
    EXPECT_TRUE(gone.values.empty());
    ASSERT_NE(out.values[0], nullptr);
    c.check(out.values[0].get());
    EXPECT_EQ(out.completed, c.completes);
    // Every value callback must run on the main thread; the flag stays false once any delivery
    // happens elsewhere.
    EXPECT_TRUE(out.onMainThread);
    EXPECT_EQ(standin.countOf(c.op), 1);

    const QJsonObject req = lastRequest(c.op);
    EXPECT_EQ(req["method"].toString(), c.method);
    EXPECT_EQ(req["path"].toString(), QString("/api/") + c.op);
    const bool get = QString(c.method) == "GET";
    // GET rows compare the query and require an empty form; POST and PUT rows compare the form
    // fields.
    EXPECT_EQ(req[get ? "query" : "form"].toObject(), c.params);
    if (get) EXPECT_TRUE(req["form"].toObject().isEmpty());

    // A late subscriber gets the replayed value without a second request.
    Outcome late = run(s);
    ASSERT_EQ(late.values.size(), 1u);
    EXPECT_EQ(late.values[0], out.values[0]);
    EXPECT_EQ(standin.countOf(c.op), 1);

    // A failing reply: the server's message, or the wrapped text.
    standin.script(c.op, 500, R"({"Status":7,"Msg":"坏了"})");
    // A new signal from c.call() is needed because s already holds its replayed successful value.
    Outcome failed = run(c.call());
    ASSERT_TRUE(failed.error);
    // For a wrapped row the error is the fixed text with code 1; otherwise it is the scripted
    // body's Msg "坏了" and Status 7.
    EXPECT_EQ(failed.error->domain, c.wrapped ? "网络访问异常" : "坏了");
    EXPECT_EQ(failed.error->code, c.wrapped ? 1 : 7);

    // A 2xx body that is no reply model.
    standin.script(c.op, 200, "[1]");
    Outcome unreadable = run(c.call());
    if (c.parseUnchecked) {
        ASSERT_FALSE(unreadable.error);
        ASSERT_EQ(unreadable.values.size(), 1u);
        EXPECT_EQ(unreadable.values[0], nullptr);
        EXPECT_TRUE(unreadable.completed);
    } else {
        ASSERT_TRUE(unreadable.error);
        EXPECT_EQ(unreadable.error->domain, platform::kJsonModelErrorDomain);
    }
}

// Each instance is named after its row's name, which must stay a valid test-name identifier.
INSTANTIATE_TEST_SUITE_P(ProfileAndSquare, EveryOperation, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- request bodies with files ------------------------------------------------------------

TEST_F(Operations, AvatarIsOnePngPartNamedImage) {
    const QImage avatar = picture(64, 48, QColor(10, 200, 30));
    // The avatar goes as a single file part named "image" with a .png file name and image/png
    // type.
    Outcome out = run(erase(Profile::apiUpdateAvatar(avatar)));
    ASSERT_FALSE(out.error);
    const QJsonArray files = lastRequest("UpdateAvatar")["files"].toArray();
    ASSERT_EQ(files.size(), 1);
    EXPECT_EQ(files[0].toObject()["name"].toString(), "image");
    EXPECT_EQ(files[0].toObject()["filename"].toString(), "fuck.png");
    EXPECT_EQ(files[0].toObject()["contentType"].toString(), "image/png");

    // The service keeps it and serves it back at the profile's avatar address.
    Outcome person = run(erase(Profile::apiFetchPerson()));
    ASSERT_EQ(person.values.size(), 1u);
    const QString url = static_cast<ZTUserInfo*>(person.values[0].get())->avatarUrl;
    ASSERT_TRUE(url.startsWith("http://"));
    // Fetches the served avatar directly from the server's port using only the URL's path and
    // query, so the host inside the URL does not matter.
    httplib::Client client("127.0.0.1", standin.port());
    const QUrl parsed(url);
    auto res = client.Get((parsed.path() + "?" + parsed.query()).toStdString());
    ASSERT_TRUE(res);
    const QImage served = QImage::fromData(QByteArray::fromStdString(res->body), "PNG");
    // PNG is lossless, so the same size and the exact fill colour at a sampled pixel show that the
    // upload round-tripped unchanged.
    EXPECT_EQ(served.size(), avatar.size());
    EXPECT_EQ(served.pixelColor(5, 5), QColor(10, 200, 30));
}

TEST_F(Operations, PostedPhotosAreJpegPartsInTheirOrder) {
    // Three sizes, so that the per-part size checks would catch parts arriving in the wrong order.
    const QList<QImage> photos{picture(30, 20, Qt::red), picture(60, 40, Qt::green),
                               picture(90, 10, Qt::blue)};
    Outcome out = run(erase(Square::apiPostTopicSignalWithContent("三张图", fetched(photos))));
    ASSERT_FALSE(out.error);
    EXPECT_TRUE(out.completed);
    const QJsonArray files = lastRequest("Topic")["files"].toArray();
    ASSERT_EQ(files.size(), 3);
    for (int i = 0; i < 3; ++i) {
        const QJsonObject f = files[i].toObject();
        EXPECT_EQ(f["name"].toString(), "Images");
        // Every part shares the field name Images; its file name carries the index, so order is
        // visible there as well.
        EXPECT_EQ(f["filename"].toString(), QString("quintavelo%1d.jpeg").arg(i));
        EXPECT_EQ(f["contentType"].toString(), "image/jpeg");
        QByteArray expected;
        QBuffer buffer(&expected);
        buffer.open(QIODevice::WriteOnly);
        // Re-encodes the photo as JPEG at quality 50 to get the expected byte count; it matches
        // only if the upload encodes the photo the same way.
        photos[i].save(&buffer, "JPEG", 50);
        EXPECT_EQ(f["size"].toInt(), expected.size()) << "photo " << i;
    }

    // Without photos only the text goes.
    run(erase(Square::apiPostTopicSignalWithContent("没有图", {})));
    EXPECT_TRUE(lastRequest("Topic")["files"].toArray().isEmpty());
    EXPECT_EQ(lastRequest("Topic")["form"].toObject(), (QJsonObject{{"Content", "没有图"}}));
}

// A photo that came out as no picture fails the upload before anything goes: an empty part
// would reach the service as a photo, or as the avatar.
TEST_F(Operations, AnUploadWhosePhotoIsNoPictureIsNeverSent) {
    // The second photo is a null QImage, so the whole post fails before sending, even though the
    // first photo is fine.
    Outcome topic = run(erase(Square::apiPostTopicSignalWithContent(
        "坏图", fetched({picture(8, 8, Qt::red), QImage()}))));
    ASSERT_TRUE(topic.error);
    EXPECT_EQ(topic.error->domain, "无法读取照片");
    Outcome avatar = run(erase(Profile::apiUpdateAvatar(QImage())));
    ASSERT_TRUE(avatar.error);
    EXPECT_EQ(avatar.error->code, ZTBaseApiService::kUnreadablePhotoCode);
    // Neither failed upload reached the server.
    EXPECT_EQ(standin.countOf("Topic") + standin.countOf("UpdateAvatar"), 0);
}

TEST_F(Operations, AnAbsentArgumentFailsTheCommentAndSendsNoLike) {
    struct {
        QString content, topic, target;
    } rows[] = {{QString(), "25", "10002"}, {"好", QString(), "10002"}, {"好", "25", QString()}};
    for (const auto& r : rows) {
        Outcome out =
            run(erase(Square::apiPostTopicCommentWithContent(r.content, r.topic, r.target, 0)));
        ASSERT_TRUE(out.error);
        EXPECT_EQ(out.error->code, Square::kMissingArgumentCode);
        EXPECT_TRUE(out.values.empty());
    }
    // Likes return no signal, so the check is indirect: a 200 ms spin, then zero TopicLike
    // requests.
    Square::apiTopicLikeWithTopicId(QString(), "10001", true);
    Square::apiTopicLikeWithTopicId("25", QString(), true);
    zt::test::spin(200);
    EXPECT_EQ(standin.countOf("TopicComment"), 0);
    EXPECT_EQ(standin.countOf("TopicLike"), 0);
}

TEST_F(Operations, AnEmptyCommentGoesAsAPlainComment) {
    standin.script("TopicComment", 200, R"({"Status":0})");
    run(erase(Square::apiPostTopicCommentWithContent("", "25", "10002", 1)));
    // Empty content sent with type 1 goes out with Type "0".
    EXPECT_EQ(lastRequest("TopicComment")["form"].toObject()["Type"].toString(), "0");
}

// ---- the topic list while the network is down --------------------------------------------

TEST_F(Operations, TopicListFallsBackToTheCacheOnlyWhileTheNetworkIsDown) {
    auto& cache = ZTSQLitManager::sharemanager();
    // The topic list table must exist before the page can be stored under key 3.
    ASSERT_TRUE(cache.creatTable("kovari.sql"));
    const QString table = ZTSQLitManager::kTopicListTable;
    const QString column = ZTSQLitManager::jsonColumnOf(table);
    auto page3 = std::make_shared<ZTTopicList>();
    page3->pageIndex = 3;
    page3->newInfoNumber = 4;
    page3->topicItems = platform::ModelList<ZTTopicItem>{};
    ASSERT_TRUE(cache.saveDateWithObject(*page3, table, 3, column));
    // Forced offline, so only the net flag decides between the wrapped error and the cached page.
    platform::ReachabilityMonitor::shared().setForcedNotReachable(true);

    // Reported up: the failure is the wrapped error.
    ZTSQLiteTool::shareTool().setNetFlag(true);
    Outcome up = run(erase(Square::apifetchTopicListSignal(2)));
    ASSERT_TRUE(up.error);
    EXPECT_EQ(up.error->domain, "网络访问异常");

    // Reported down: the stored page at or above, then completion.
    ZTSQLiteTool::shareTool().setNetFlag(false);
    // With the flag down, asking for page 2 returns the stored page 3, the nearest at or above it,
    // carrying its newInfoNumber of 4, and then completes.
    Outcome down = run(erase(Square::apifetchTopicListSignal(2)));
    ASSERT_FALSE(down.error);
    ASSERT_EQ(down.values.size(), 1u);
    ASSERT_NE(down.values[0], nullptr);
    EXPECT_EQ(static_cast<ZTTopicList*>(down.values[0].get())->pageIndex, 3);
    EXPECT_EQ(static_cast<ZTTopicList*>(down.values[0].get())->newInfoNumber, 4);
    EXPECT_TRUE(down.completed);

    // Nothing stored at or above: an absent page, and still completion.
    Outcome none = run(erase(Square::apifetchTopicListSignal(4)));
    ASSERT_FALSE(none.error);
    ASSERT_EQ(none.values.size(), 1u);
    EXPECT_EQ(none.values[0], nullptr);
    EXPECT_TRUE(none.completed);
    // No topic-list request reached the server in any of the three cases.
    EXPECT_EQ(standin.countOf("GetTopicList"), 0);
}

// ---- the region file --------------------------------------------------------------------------

TEST_F(Operations, RegionFileIsWrittenAfterRegionsAndReadLocally) {
    const QString path = Profile::getRegionsTempPath();
    EXPECT_TRUE(path.startsWith(platform::paths::cacheDir()));
    EXPECT_TRUE(path.endsWith("/region.json"));
    QFile::remove(path);

    // Missing: a value with status -1, on a background thread, and the signal stays open.
    Outcome missing;
    bool onMain = true;
    // Subscribes directly, not through run, so that the thread of the value callback can be
    // recorded.
    Profile::apiFetchRegionFromLocal().subscribe(
        [&](const std::shared_ptr<ZTBaseResponseModel>& m) {
            onMain = platform::dispatch::isMainThread();
            missing.values.push_back(m);
        },
        [&](const Error& e) { missing.error = e; }, [&] { missing.completed = true; });
    ASSERT_TRUE(zt::test::waitFor([&] { return !missing.values.empty(); }));
    zt::test::spin(50);
    EXPECT_FALSE(onMain);
    EXPECT_FALSE(missing.error);
    // With the file missing, the local read emits a status -1 envelope on a background thread and
    // neither completes nor fails.
    EXPECT_FALSE(missing.completed);
    auto envelope = std::static_pointer_cast<ZTBaseResponseModel>(missing.values[0]);
    EXPECT_EQ(envelope->status, -1);
    EXPECT_EQ(envelope->msg, "file not exists");
    EXPECT_EQ(std::dynamic_pointer_cast<ZTRegions>(envelope), nullptr);

    // The remote tree is written to the file in the background.
    Outcome remote = run(erase(Profile::apiFetchRegion()));
    ASSERT_EQ(remote.values.size(), 1u);
    auto tree = std::static_pointer_cast<ZTRegions>(remote.values[0]);
    // The file is written in the background after the remote value arrives, so its existence has
    // to be polled.
    ASSERT_TRUE(zt::test::waitFor([&] { return QFile::exists(path); }));
    // The written file must be readable by neither group nor others.
    EXPECT_EQ(int(QFile(path).permissions() & (QFile::ReadOther | QFile::ReadGroup)), 0);

    // Read back without a request: the same tree.
    const int before = standin.countOf("Regions");
    Outcome local = run(erase(Profile::apiFetchRegionFromLocal()));
    ASSERT_EQ(local.values.size(), 1u);
    auto read = std::dynamic_pointer_cast<ZTRegions>(local.values[0]);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->toJsonData(), tree->toJsonData());
    // The tree read back keeps its parent links: a third-level region's parentID equals its
    // parent's iD.
    EXPECT_EQ(read->items[0]->items[0]->items[0]->parentID, read->items[0]->items[0]->iD);
    EXPECT_EQ(standin.countOf("Regions"), before);

    // A file that does not parse reads as an absent value.
    QFile broken(path);
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // Overwrites the file with an object whose only item carries just an ID; reading it gives a
    // null value, not an error.
    broken.write("{\"Status\":0,\"Items\":[{\"ID\":\"1\"}]}");
    broken.close();
    Outcome bad = run(erase(Profile::apiFetchRegionFromLocal()));
    ASSERT_EQ(bad.values.size(), 1u);
    EXPECT_EQ(bad.values[0], nullptr);
    EXPECT_FALSE(bad.error);
}

TEST_F(Operations, RepeatedRegionReadsFromScreensThatCloseLeaveNothingAlive) {
    // Both region operations never complete. Each screen reads the tree and closes; what the
    // reads parsed must go with the screens, however many times it is done.
    std::vector<std::weak_ptr<ZTBaseResponseModel>> trees;
    int parsed = 0;
    for (int i = 0; i < 6; ++i) {
        auto* screen = new QObject();
        // Even rounds read the remote tree, odd rounds the local file; the map only widens the
        // remote model to the envelope type.
        auto read = i % 2 ? Profile::apiFetchRegionFromLocal()
                          : Profile::apiFetchRegion().map([](const std::shared_ptr<ZTRegions>& r) {
                                return std::static_pointer_cast<ZTBaseResponseModel>(r);
                            });
        const size_t before = trees.size();
        // The subscription is tied to the screen object, and neither signal completes, so deleting
        // the screen is what ends it.
        read.subscribe(screen, [&](const std::shared_ptr<ZTBaseResponseModel>& tree) {
            parsed += std::dynamic_pointer_cast<ZTRegions>(tree) != nullptr;
            trees.push_back(tree);
        });
        // Drops the local handle to the signal, so only the screen-bound subscription keeps it
        // alive.
        read = {};
        ASSERT_TRUE(zt::test::waitFor([&] { return trees.size() > before; }));
        // The local read needs the file the remote one writes in the background.
        ASSERT_TRUE(zt::test::waitFor([] { return QFile::exists(Profile::getRegionsTempPath()); }));
        delete screen;
    }
    // All six reads, remote and local, produced a parsed region tree.
    EXPECT_EQ(parsed, 6);
    zt::test::spin(50);
    const auto alive =
        std::count_if(trees.begin(), trees.end(), [](const auto& w) { return !w.expired(); });
    // Every weak pointer must be expired: no parsed tree outlives its closed screen.
    EXPECT_EQ(alive, 0);
}

TEST_F(Operations, AnUnreadableRegionsReplyLeavesTheFileAlone) {
    const QString path = Profile::getRegionsTempPath();
    QFile::remove(path);
    // This reply does not parse, as the error below asserts.
    standin.script("Regions", 200, R"({"Status":0,"Items":[{"ID":"1","Name":"x","ParentID":"0",
        "Items":[{"ID":"2","Name":"y","ParentID":"1"}]}]})");
    Outcome out = run(erase(Profile::apiFetchRegion()));
    ASSERT_TRUE(out.error);
    // The 200 ms spin gives a background write time to happen before the file's absence is
    // checked.
    zt::test::spin(200);
    EXPECT_FALSE(QFile::exists(path));
}

}  // namespace
