// The profile's avatar change against the stand-in: the sheet, the refusals, the network tests
// on the way, the crop screen, the upload (what reached the service) and what shows after it.

#include <httplib.h>

#include <QDir>
#include <QImage>
#include <QJsonArray>
#include <QPointer>

#include "core/Constant.h"
#include "core/model/ZTAccount.h"
#include "core/model/ZTUserInfo.h"
#include "core/ui/ZTHub.h"
#include "me/ZTMyController.h"
#include "platform/foundation/Paths.h"
#include "platform/image/ImageCache.h"
#include "platform/net/DataTask.h"
#include "platform/net/ReachabilityMonitor.h"
#include "platform/ui/controls/ImageView.h"
#include "platform/ui/lists/ZoomScrollView.h"
#include "platform/ui/pickers/ImageCropController.h"
#include "platform/ui/pickers/ImagePickerController.h"
#include "platform/ui/screens/AlertController.h"
#include "tests/me/ProfileEditorFixture.h"
#include "tests/support/Accounts.h"
#include "tests/support/Pictures.h"

using namespace zt::test;
using platform::ImageCropController;
using platform::ImagePickerController;

namespace {

class Avatar : public Editors {
protected:
    void SetUp() override {
        // The Pictures folder starts empty: the library shows the one photo putPhoto adds.
        dir = platform::paths::picturesDir();
        QDir(dir).removeRecursively();
        QDir().mkpath(dir);
        Editors::SetUp();
    }
    // The base teardown runs first, then the folder goes, so no photo is left for the next test.
    void TearDown() override {
        Editors::TearDown();
        QDir(dir).removeRecursively();
    }
    platform::ImageView* avatarRow() const {
        // The right-hand view of the profile row marked AVATOR_ITEM; null if that view is not an
        // ImageView.
        return qobject_cast<platform::ImageView*>(
            profile->rootView()->findMenuItemRightViewByMark("AVATOR_ITEM"));
    }
    void netOff() {
        platform::ReachabilityMonitor::shared().setForcedNotReachable(true);
        d->settle();
    }
    // The picture the service now serves as the avatar of 小明 (read from a fresh profile).
    QImage servedAvatar() {
        // A fresh profile reads the account's current avatar URL; its path and query are then
        // fetched straight from standin.
        ZTUserInfoController* again = openProfile();
        if (!again) return {};
        const QUrl url(again->userInfo()->avatarUrl);
        httplib::Client client("127.0.0.1", standin->port());
        auto res = client.Get((url.path() + "?" + url.query()).toStdString());
        // A missing profile or failed fetch gives a null image, which then fails the size check
        // that uses it.
        if (!res) return {};
        return QImage::fromData(QByteArray::fromStdString(res->body), "PNG");
    }

    QString dir;
};

TEST_F(Avatar, TheSheetOffersCancelCameraAndLibraryAndWithoutACameraOnlyToasts) {
    platform::AlertController* sheet = openAvatarSheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->preferredStyle(), platform::AlertController::Style::ActionSheet);
    EXPECT_TRUE(sheet->title().isEmpty());
    EXPECT_TRUE(sheet->message().isEmpty());
    QStringList added;
    for (const platform::AlertAction& a : sheet->actions()) added << a.title;
    EXPECT_EQ(added, QStringList({"取消", "拍照", "从手机相册选择"}));
    // The cancel action comes first and carries the Cancel style.
    EXPECT_EQ(sheet->actions().first().style, platform::AlertAction::Style::Cancel);
    d->renderWindow("me_avatar_sheet");

    ASSERT_TRUE(d->tapAlertAction("取消"));
    d->advance(kTransitionMs);
    EXPECT_EQ(d->topViewController(), profile);
    // Nothing presented: no sheet or picker is left up.
    EXPECT_EQ(presented(), 0);

    // Skipped rather than failed where a camera exists, as the toast only comes without one.
    if (ImagePickerController::isSourceTypeAvailable(ImagePickerController::SourceType::Camera))
        GTEST_SKIP() << "this machine has a camera: the no-camera path cannot be seen here";
    openAvatarSheet();
    ASSERT_TRUE(d->tapAlertAction("拍照"));
    d->advance(kTransitionMs);
    EXPECT_EQ(d->hudText(), "不能使用拍照设备");
    EXPECT_EQ(d->topViewController(), profile) << "nothing presented";
    EXPECT_EQ(presented(), 0);
}

TEST_F(Avatar, ThePickerBarIsThemeColouredAndBlackTranslucent) {
    putPhoto(QSize(40, 40));
    ImagePickerController* picker = openLibrary();
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->barStyle(), ImagePickerController::BarStyle::BlackTranslucent);
    // The bar background is a 1 x 1 image of the theme colour.
    EXPECT_EQ(picker->barBackgroundImage().size(), QSizeF(1, 1));
    EXPECT_EQ(picker->barBackgroundImage().toImage().pixelColor(0, 0), QColor(3, 169, 245));
    // "取消" in the library closes it and changes nothing.
    ASSERT_TRUE(d->tap("取消"));
    d->advance(kTransitionMs);
    EXPECT_EQ(d->topViewController(), profile);
    // Closing the library sent no upload.
    EXPECT_EQ(standin->countOf("UpdateAvatar"), 0);
}

// Where the network goes: before the sheet, before the library, before the crop screen.
enum class OffAt { Sheet, Library, Crop };

class AvatarOffline : public Avatar, public ::testing::WithParamInterface<OffAt> {};

TEST_P(AvatarOffline, PushesTheErrorPageInPlaceOfTheNextScreen) {
    putPhoto(QSize(40, 40));
    // The network goes off just before the next step: tapping the 头像 row, choosing the library, or
    // confirming the ticked photo.
    if (GetParam() == OffAt::Sheet) {
        netOff();
        tap("头像");
    } else if (GetParam() == OffAt::Library) {
        ASSERT_NE(openAvatarSheet(), nullptr);
        netOff();
        ASSERT_TRUE(d->tapAlertAction("从手机相册选择"));
    } else {
        ImagePickerController* picker = openLibrary();
        ASSERT_NE(picker, nullptr);
        tickPhoto(picker);
        netOff();
        // 完成(1) is the done button's label with one photo ticked.
        ASSERT_TRUE(d->tap("完成(1)"));
    }
    d->advance(kTransitionMs);
    EXPECT_TRUE(waitForTop("ZTErrorViewController"));
    EXPECT_EQ(presented(), 0) << "no sheet or picker left over";
    // No crop screen was pushed and nothing was uploaded.
    EXPECT_EQ(d->navigationStackNames().filter("ImageCropController").size(), 0);
    EXPECT_EQ(standin->countOf("UpdateAvatar"), 0);
}

INSTANTIATE_TEST_SUITE_P(Avatar, AvatarOffline,
                         ::testing::Values(OffAt::Sheet, OffAt::Library, OffAt::Crop),
                         [](const auto& info) {
                             return std::string(info.param == OffAt::Sheet     ? "AtTheSheet"
                                                : info.param == OffAt::Library ? "AtTheLibrary"
                                                                               : "AtTheCrop");
                         });

struct UploadCase {
    const char* name;
    QSize photo;
    int uploadedSide;  // the square goes up at most as wide as the screen (375)
};

class AvatarUpload : public Avatar, public ::testing::WithParamInterface<UploadCase> {};

TEST_P(AvatarUpload, TheSquareGoesUpAsOnePngAndShowsOnlyAfterTheSuccessMessage) {
    // 1600 x 1200 goes up as 375 x 375, capped at the screen width; 300 x 200 goes up as 200 x
    // 200, its shorter side.
    putPhoto(GetParam().photo);
    ImageCropController* crop = openCrop();
    ASSERT_NE(crop, nullptr);
    // The crop screen shows no move-and-scale hint but has both buttons.
    EXPECT_EQ(crop->moveAndScaleHint(), "");
    EXPECT_NE(d->find("确定"), nullptr);
    EXPECT_NE(d->find("取消"), nullptr);
    EXPECT_EQ(presented(), 0) << "the picker has closed";
    const QString before = avatarRow()->image().name();

    // The right-hand part of the photo is chosen.
    crop->zoomView()->setContentOffset(
        QPointF(crop->zoomView()->contentSizeAtScaleOne().width() - crop->cropFrame().width(), 0));
    // Held so the in-progress display can be read before the reply.
    standin->hold("UpdateAvatar");
    ASSERT_TRUE(d->tap("确定"));
    EXPECT_EQ(d->hudText(), "更新头像中");
    standin->release("UpdateAvatar");
    ASSERT_TRUE(waitForHud("更新成功"));
    // Exactly one multipart file, named image, typed image/png.
    const QJsonArray files = lastRequest("UpdateAvatar")["files"].toArray();
    ASSERT_EQ(files.size(), 1);
    EXPECT_EQ(files[0].toObject()["name"].toString(), "image");
    EXPECT_EQ(files[0].toObject()["contentType"].toString(), "image/png");

    // Nothing changes while the message shows; the crop screen stays.
    d->advance(900);
    // 900 into the message the row keeps its old picture and the account has no avatar.
    EXPECT_EQ(avatarRow()->image().name(), before);
    EXPECT_TRUE(Constant::globalAccount()->avatarImage.isNull());
    EXPECT_EQ(d->topViewController(), crop);
    // The remaining 100 make 1000 of message; after the pop both the row and the account show the
    // picture.
    d->advance(100 + kTransitionMs);
    EXPECT_EQ(d->topViewController(), profile);
    const QImage shown = avatarRow()->image().toImage();
    const int side = GetParam().uploadedSide;
    EXPECT_EQ(shown.size(), QSize(side, side));
    // The centre pixel shows the right-hand part was the one kept.
    EXPECT_EQ(shown.pixelColor(side / 2, side / 2), photoRight());
    EXPECT_EQ(Constant::globalAccount()->avatarImage, shown) << "the same picture";

    // The Me tab shows it on return.
    d->swipeBack();
    d->settle();
    auto* me = qobject_cast<ZTMyController*>(d->topViewController());
    ASSERT_NE(me, nullptr);
    EXPECT_EQ(me->userImageView()->image().toImage(), shown);
    // The service returns a picture of the same side and colour.
    const QImage served = servedAvatar();
    EXPECT_EQ(served.size(), QSize(side, side)) << "what the service keeps";
    EXPECT_EQ(served.pixelColor(side / 2, side / 2), photoRight());
}

INSTANTIATE_TEST_SUITE_P(Avatar, AvatarUpload,
                         ::testing::Values(UploadCase{"WiderThanTheScreen", {1600, 1200}, 375},
                                           UploadCase{"NarrowerThanTheScreen", {300, 200}, 200}),
                         [](const auto& info) { return std::string(info.param.name); });

// A slow network: the old avatar is still on its way when the upload's message closes.
TEST_F(Avatar, TheOldAvatarArrivingLateLeavesTheUploadedOneInTheRow) {
    putPhoto(QSize(300, 200));
    // The service keeps an avatar of 小明 (blue, 10 x 10).
    const QByteArray bytes = zt::test::solidPng(10, 10, Qt::blue, QImage::Format_RGB32);
    // Posted straight to the service with kSid in the SID header, so the next profile loads this
    // old avatar by URL.
    httplib::Client client("127.0.0.1", standin->port());
    const auto stored = client.Post(
        "/api/UpdateAvatar", {{"SID", kSid}},
        httplib::MultipartFormDataItems{{"image", bytes.toStdString(), "old.png", "image/png"}});
    ASSERT_TRUE(stored && stored->status == 200);
    d->swipeBack();
    ASSERT_TRUE(waitForTop("ZTMyController"));
    d->settle();
    // A profile opened anew, nothing cached: its row loads the old avatar, held.
    platform::ImageCache::shared().clearMemory();
    platform::ImageCache::shared().clearDisk();
    standin->hold("Image");
    profile = openProfile();
    ASSERT_NE(profile, nullptr);
    // One Image request shows the row's fetch is under way.
    ASSERT_TRUE(d->waitFor([&] { return standin->countOf("Image") == 1; }));

    ASSERT_NE(openCrop(), nullptr);
    ASSERT_TRUE(d->tap("确定"));
    ASSERT_TRUE(waitForHud("更新成功"));
    d->advance(1000 + kTransitionMs);
    ASSERT_EQ(d->topViewController(), profile);
    // The upload arrived first: 200 x 200 from the 300 x 200 photo.
    ASSERT_EQ(avatarRow()->image().size(), QSizeF(200, 200));

    standin->release("Image");
    // Waits until the image cache has no load left after the old avatar is released.
    ASSERT_TRUE(d->waitFor([] { return platform::ImageCache::shared().loadingCount() == 0; }));
    d->settle();
    // The late 10 x 10 avatar did not replace it.
    EXPECT_EQ(avatarRow()->image().size(), QSizeF(200, 200)) << "the uploaded photo stays";
    EXPECT_EQ(avatarRow()->image().toImage(), Constant::globalAccount()->avatarImage);
}

// The crop screen stays while the message shows; its "确定" then uploads nothing more.
TEST_F(Avatar, ASecondChooseWhileTheMessageShowsUploadsNothing) {
    putPhoto(QSize(300, 200));
    ASSERT_NE(openCrop(), nullptr);
    ASSERT_TRUE(d->tap("确定"));
    ASSERT_TRUE(waitForHud("更新成功"));
    // A second tap on 确定 while 更新成功 still shows.
    ASSERT_TRUE(d->tap("确定"));
    d->advance(1000 + kTransitionMs);
    pause();
    // Only the first tap uploaded, and the crop screen still pops as usual.
    EXPECT_EQ(standin->countOf("UpdateAvatar"), 1);
    EXPECT_EQ(d->topViewController(), profile);
}

// Another screen's toast in place of "更新头像中" lets the student leave the crop screen while the
// photo goes up: a new crop screen's "确定" uploads nothing until that one is answered.
TEST_F(Avatar, ANewCropScreenWhileAPhotoIsOnItsWayUploadsNothing) {
    putPhoto(QSize(300, 200));
    ASSERT_NE(openCrop(), nullptr);
    standin->hold("UpdateAvatar");
    ASSERT_TRUE(d->tap("确定"));
    ASSERT_TRUE(d->waitFor([&] { return standin->countOf("UpdateAvatar") == 1; }));
    // The toast replaces 更新头像中, which leaves the crop screen's 取消 free to tap.
    ZTHub::toast(QStringLiteral("服务器开小差了···"));
    ASSERT_TRUE(d->tap("取消"));
    d->advance(kTransitionMs);
    ASSERT_NE(openCrop(), nullptr);
    ASSERT_TRUE(d->tap("确定"));
    standin->release("UpdateAvatar");
    ASSERT_TRUE(d->waitFor([] { return platform::DataTask::unfinishedCount() == 0; }));
    d->advance(1000 + kTransitionMs);
    pause();
    // The second 确定 sent nothing, since the first upload was still unanswered when it was tapped.
    EXPECT_EQ(standin->countOf("UpdateAvatar"), 1);
    // Once answered, the next change goes up.
    ASSERT_EQ(d->topViewController(), profile);
    ASSERT_NE(openCrop(), nullptr);
    ASSERT_TRUE(d->tap("确定"));
    // Count 2: the earlier answer cleared the way.
    ASSERT_TRUE(d->waitFor([&] { return standin->countOf("UpdateAvatar") == 2; }));
}

// The student leaves the crop screen and the profile while the photo goes up (another screen's
// toast in place of "更新头像中") or while its message shows: the account still takes the
// uploaded picture, and the Me tab shows it.
class AvatarLeft : public Avatar, public ::testing::WithParamInterface<Left> {};

TEST_P(AvatarLeft, TheAccountStillTakesTheUploadedPicture) {
    // Left::DuringTheMessage alone waits for the reply before leaving; the other two leave with
    // the upload held.
    const bool beforeTheReply = GetParam() != Left::DuringTheMessage;
    const bool another = GetParam() == Left::ThenAnotherStudentSignedIn;
    putPhoto(QSize(300, 200));
    ASSERT_NE(openCrop(), nullptr);
    if (beforeTheReply) standin->hold("UpdateAvatar");
    ASSERT_TRUE(d->tap("确定"));
    if (beforeTheReply) {
        ASSERT_TRUE(d->waitFor([&] { return standin->countOf("UpdateAvatar") == 1; }));
        ZTHub::toast(QStringLiteral("服务器开小差了···"));
    } else {
        ASSERT_TRUE(waitForHud("更新成功"));
    }
    ASSERT_TRUE(d->tap("取消"));
    d->advance(kTransitionMs);
    ASSERT_EQ(d->topViewController(), profile);
    // QPointer turns null once the profile screen is destroyed, which the check after the swipe
    // relies on.
    QPointer<ZTUserInfoController> left = profile;
    d->swipeBack();
    d->advance(kTransitionMs);
    ASSERT_TRUE(waitForTop("ZTMyController"));
    ASSERT_TRUE(left.isNull());
    // Kept to compare with when another student signs in.
    const QImage old = Constant::globalAccount()->avatarImage;
    // This happens after leaving and before the held reply is released, so the reply finds the
    // other account.
    if (another) anotherStudentSignedIn();
    if (beforeTheReply) standin->release("UpdateAvatar");
    ASSERT_TRUE(d->waitFor([] { return platform::DataTask::unfinishedCount() == 0; }));
    d->advance(1000);
    const QImage taken = Constant::globalAccount()->avatarImage;
    if (another) {
        // The other student's account keeps what it had.
        EXPECT_EQ(taken, old);
        return;
    }
    // Otherwise the account takes the 200 x 200 upload although its screens are gone.
    EXPECT_EQ(taken.size(), QSize(200, 200));

    // The Me tab shows it the next time it comes into sight.
    profile = openProfile();
    ASSERT_NE(profile, nullptr);
    d->swipeBack();
    d->settle();
    auto* me = qobject_cast<ZTMyController*>(d->topViewController());
    ASSERT_NE(me, nullptr);
    EXPECT_EQ(me->userImageView()->image().toImage(), taken);
}

INSTANTIATE_TEST_SUITE_P(Avatar, AvatarLeft,
                         ::testing::Values(Left::BeforeTheReply, Left::DuringTheMessage,
                                           Left::ThenAnotherStudentSignedIn),
                         leftCaseName);

TEST_F(Avatar, ARefusalPopsAtOnceAndToastsItsMessageKeepingTheOldAvatar) {
    putPhoto(QSize(600, 600));
    ImageCropController* crop = openCrop();
    ASSERT_NE(crop, nullptr);
    d->renderWindow("me_avatar_crop");
    const QString before = avatarRow()->image().name();
    // Status 1 with HTTP 200 is still a refusal, and its Msg becomes the toast.
    standin->script("UpdateAvatar", 200, R"({"Status": 1, "Msg": "头像太大"})");
    ASSERT_TRUE(d->tap("确定"));
    ASSERT_TRUE(waitForHud("头像太大"));
    // The crop screen pops after one transition, without the 1000 wait a success has.
    d->advance(kTransitionMs);
    EXPECT_EQ(d->topViewController(), profile);
    EXPECT_EQ(avatarRow()->image().name(), before);
    d->advance(1000);
    // Still the old picture after a further 1000.
    EXPECT_EQ(avatarRow()->image().name(), before);
    EXPECT_TRUE(Constant::globalAccount()->avatarImage.isNull());
}

TEST_F(Avatar, ACancelOnTheCropScreenPopsItAndSendsNothing) {
    putPhoto(QSize(600, 600));
    ASSERT_NE(openCrop(), nullptr);
    ASSERT_TRUE(d->tap("取消"));
    d->advance(kTransitionMs);
    EXPECT_EQ(d->topViewController(), profile);
    // Nothing was sent, and the account's avatar stays unset.
    EXPECT_EQ(standin->countOf("UpdateAvatar"), 0);
    EXPECT_TRUE(Constant::globalAccount()->avatarImage.isNull());
}

}  // namespace
