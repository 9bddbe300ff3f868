// The QR code page against the stand-in: the progress text, the card bound from the reply, the
// card's size from the screen width, and a reply that cannot be read.

#include <QScopeGuard>

#include "core/Constant.h"
#include "me/ZTUserInfoQRCodeController.h"
#include "platform/foundation/Config.h"
#include "platform/json/JsonModel.h"
#include "platform/ui/controls/ImageView.h"
#include "tests/me/ProfileEditorFixture.h"

using namespace zt::test;

namespace {

// Pushes the QR code page from the profile, so every test here starts on the profile, and
// `profile` is the screen that "返回" must lead back to.
class QRCode : public Editors {
protected:
    // Taps the "我的二维码" row and returns the page that comes up; the result is null when no page
    // shows, so callers assert on it before use.
    ZTUserInfoQRCodeController* open() {
        return openEditor<ZTUserInfoQRCodeController>("我的二维码");
    }
};

TEST_F(QRCode, TheCardIsBoundFromTheReply) {
    ZTUserInfoQRCodeController* page = open();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->title(), "我的二维码");
    // The labels are read only after the GetQRCode reply has arrived. A count of one shows that a
    // single opening asks once.
    ASSERT_TRUE(waitForReply());
    EXPECT_EQ(standin->countOf("GetQRCode"), 1);
    EXPECT_EQ(page->nicknameView()->text(), "小明");
    EXPECT_EQ(page->schoolView()->text(), "示例大学");
    EXPECT_EQ(page->professionView()->text(), "软件工程");
    EXPECT_EQ(page->departmentView()->text(), "计算机学院");
    // Side by side: school after the nickname, department after the profession.
    EXPECT_EQ(page->schoolView()->geometry().left(), page->nicknameView()->geometry().right() + 11);
    EXPECT_EQ(page->departmentView()->geometry().left(),
              page->professionView()->geometry().right() + 11);
    // The code's picture arrives after the texts are bound, so the test polls for it instead of
    // checking it at once.
    EXPECT_TRUE(d->waitFor([&] { return !page->qrcodeView()->image().isNull(); }))
        << "the code's picture loads";
    // 小明 has no avatar address: the placeholder stays.
    EXPECT_EQ(page->avatorView()->image().name(), Constant::avatorPlaceholderImage().name());
    tap("返回");
    d->advance(kTransitionMs);
    EXPECT_EQ(d->topViewController(), profile);
}

// The reply has Status 0 but no code address. It is held so that "加载中...." can be seen before the
// release.
TEST_F(QRCode, AReplyWithoutTheCodesAddressIsToasted) {
    standin->hold("GetQRCode", 200, R"({"Status": 0, "Msg": "", "Nickname": "小明"})");
    ZTUserInfoQRCodeController* page = open();
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(waitForHud("加载中...."));
    standin->release("GetQRCode");
    EXPECT_TRUE(waitForHud(platform::kUnreadableDataText));
    // Even the Nickname that the reply does carry stays unbound, so a partial reply binds nothing.
    EXPECT_EQ(page->nicknameView()->text(), "") << "nothing is bound";
    EXPECT_TRUE(page->qrcodeView()->image().isNull());
    EXPECT_TRUE(isPresented(page));
}

// This test uses MeTest rather than the QRCode fixture because the screen size has to be
// configured before launch(). On a 320-wide screen the 270-wide card is centred: (320 - 270) / 2 =
// 25, which is the left edge checked at the end.
TEST_F(MeTest, OnA320PointScreenTheCodeIs220AndTheCard270By338) {
    platform::Config::shared().set("screen/size", QStringLiteral("320x568"));
    // The guard clears the override when the scope ends, including when an ASSERT returns early,
    // so later tests get the default screen size.
    const auto restore =
        qScopeGuard([] { platform::Config::shared().set("screen/size", QString()); });
    launch();
    ZTUserInfoController* profile = openProfile();
    ASSERT_NE(profile, nullptr);
    tap("我的二维码");
    d->advance(kTransitionMs);
    ASSERT_TRUE(waitForTop("ZTUserInfoQRCodeController"));
    auto* page = qobject_cast<ZTUserInfoQRCodeController*>(d->topViewController());
    EXPECT_EQ(page->qrcodeView()->size(), QSize(220, 220));
    EXPECT_EQ(page->cardView()->size(), QSize(270, 338));
    EXPECT_EQ(page->cardView()->geometry().left(), 25);
}

}  // namespace
