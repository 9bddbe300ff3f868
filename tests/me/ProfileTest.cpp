// The profile against the stand-in: 小明's rows in order with their marks, heights and texts,
// the cached record, the empty profile of a failed load, and the error page without network.

#include <httplib.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "account/ZTInputTextField.h"
#include "core/Constant.h"
#include "core/ZTValidationService.h"
#include "core/cache/ZTSQLitManager.h"
#include "core/model/ZTUserInfo.h"
#include "core/ui/ZTBlueButton.h"
#include "me/ZTAddAcademicSectionItem.h"
#include "me/ZTMenuItemView.h"
#include "me/ZTMyController.h"
#include "me/ZTUserInfoController.h"
#include "me/ZTUserInfoLabelController.h"
#include "me/ZTUserInfoStackView.h"
#include "platform/image/ImageCache.h"
#include "platform/net/ReachabilityMonitor.h"
#include "platform/ui/controls/ImageView.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/controls/TextMeasure.h"
#include "platform/ui/screens/NavigationController.h"
#include "platform/ui/screens/Window.h"
#include "tests/me/MeTestSupport.h"
#include "tests/support/Pictures.h"

using namespace zt::test;

namespace {

class Profile : public MeTest {
protected:
    // "title|mark|height|right text" of every row, top first.
    static QStringList rows(ZTUserInfoController* p) {
        QStringList out;
        for (ZTBaseMenuItem* r : p->rootView()->subMenuItem()) {
            QString title, right;
            if (auto* t = qobject_cast<ZTMenuItemView*>(r)) {
                title = t->titleView()->text();
                if (auto* l = qobject_cast<platform::Label*>(t->rightView())) right = l->text();
                if (t->subLabelView()) right = t->subLabelView()->text();
            } else if (auto* s = r->findChild<platform::Label*>()) {
                title = s->text();
            }
            out << QStringLiteral("%1|%2|%3|%4").arg(title, r->mark()).arg(r->height()).arg(right);
        }
        return out;
    }

    // Xiaoming's profile as the service sends it, with `signature`.
    void scriptSignature(const QString& signature) {
        standin->script(
            "Personal", 200,
            QString::fromUtf8(QJsonDocument(QJsonObject{{"Status", 0},
                                                        {"Msg", ""},
                                                        {"ID", "1"},
                                                        {"AvatarUrl", ""},
                                                        {"Nickname", QStringLiteral("小明")},
                                                        {"Gender", 1},
                                                        {"Age", 20},
                                                        {"Signature", signature}})
                                  .toJson()));
    }
};

TEST_F(Profile, XiaomingsRowsInOrderWithMarksHeightsAndTexts) {
    launch();
    ZTUserInfoController* p = openProfile();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(standin->countOf("Personal"), 1);
    const double sign = p->userInfo()->signatureHeight();
    EXPECT_EQ(rows(p), QStringList({
                           "基本信息||35|",
                           "头像|AVATOR_ITEM|60|",
                           "昵称|NICKNAME_ITEM|44|小明",
                           "我的二维码||44|",
                           "个人信息||35|",
                           "性别|GENDER_ITEM|44|男",
                           "故乡|HOMETOWN_ITEM|44|北京市,北京市,海淀区",
                           "所在地|ADDRESS_ITEM|44|上海市,上海市,徐汇区",
                           "年龄与星座|BIRTHDAY_ITEM|44|20岁,摩羯座",
                           QStringLiteral("个性签名|SIGN_ITEM|%1|好好学习，天天向上").arg(sign),
                           "个性标签|LABEL_ITEM|65|",
                           "学历经历||50|",
                           "北京市第四中学|1|60|2010-2013,高中",
                       }));
    // Frames follow one another from the top.
    int y = 0;
    for (ZTBaseMenuItem* r : p->rootView()->subMenuItem()) {
        EXPECT_EQ(r->geometry().top(), y);
        y += int(r->height());
    }
    const auto cached = ZTSQLitManager::sharemanager().readDateFromDateBaseWithObject<ZTUserInfo>(
        "T_UserInfo", 0, "userInfo");
    ASSERT_NE(cached, nullptr);
    EXPECT_EQ(cached->nickname, "小明");
}

// A signature from the service far longer than the editor allows: its row grows no further than
// the longest one the editor takes needs, its text ends in "…" inside the row, and the rows
// below stay in reach.
TEST_F(Profile, AnOverlongSignatureKeepsItsRowAtTheLongestTheEditorTakes) {
    launch();
    const QString signature = QString(100000, QChar(0x5B57));
    scriptSignature(signature);
    ZTUserInfoController* p = openProfile();
    ASSERT_NE(p, nullptr);
    ZTUserInfo longest;
    longest.signature = QString(ZTValidationService::kMaxSignatureLength, QChar(0x5B57));
    auto* row = qobject_cast<ZTMenuItemView*>(p->rootView()->findMenuItemByMark("SIGN_ITEM"));
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->height(), longest.signatureHeight());
    auto* value = qobject_cast<platform::Label*>(row->rightView());
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->text(), signature);
    EXPECT_GT(value->numberOfLines(), 1);
    EXPECT_TRUE(row->rect().contains(value->geometry())) << "the text stays inside its row";
    ZTBaseMenuItem* labels = p->rootView()->findMenuItemByMark("LABEL_ITEM");
    EXPECT_EQ(labels->geometry().top(), row->geometry().bottom() + 1);
    EXPECT_LT(labels->geometry().top(), int(Constant::screenHeight()));
    d->renderWindow("me_profile_long_signature");
}

// Every signature the editor can save, line breaks and all, shows whole in a row as tall as its
// lines: fifteen short lines are more than the longest one-line signature needs.
TEST_F(Profile, AFifteenLineSignatureShowsWholeInARowAsTallAsItsLines) {
    launch();
    QStringList lines;
    for (int i = 1; i <= 15; ++i) lines << QStringLiteral("L%1").arg(i);
    const QString signature = lines.join(QLatin1Char('\n'));
    ASSERT_TRUE(ZTValidationService::validSigntureWithSignture(signature));
    scriptSignature(signature);
    ZTUserInfoController* p = openProfile();
    ASSERT_NE(p, nullptr);
    auto* row = qobject_cast<ZTMenuItemView*>(p->rootView()->findMenuItemByMark("SIGN_ITEM"));
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->height(), p->userInfo()->signatureHeight());
    ZTUserInfo longest;
    longest.signature = QString(ZTValidationService::kMaxSignatureLength, QChar(0x5B57));
    EXPECT_GT(row->height(), longest.signatureHeight());
    auto* value = qobject_cast<platform::Label*>(row->rightView());
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->text(), signature);
    const QSizeF whole = platform::measureText(signature, value->font(), value->width());
    EXPECT_GE(value->height(), int(whole.height())) << "all fifteen lines, no \"…\"";
    EXPECT_TRUE(row->rect().contains(value->geometry()));
    ZTBaseMenuItem* labels = p->rootView()->findMenuItemByMark("LABEL_ITEM");
    EXPECT_EQ(labels->geometry().top(), row->geometry().bottom() + 1);
    p->rootView()->setContentOffset(QPointF(0, row->geometry().top() - 100));
    d->settle();
    d->renderWindow("me_profile_fifteen_line_signature");
}

// An avatar far larger than its row (the app's own upload keeps up to the screen's width), on the
// first visit and on the second, when the picture is in memory at once: it shows in its 48 x 48
// circle at the right of "头像", never over the title.
TEST_F(Profile, ALargeAvatarStaysInItsCircleOnEveryVisit) {
    launch();
    const QByteArray bytes = solidPng(300, 300, Qt::red, QImage::Format_RGB32);
    httplib::Client client("127.0.0.1", standin->port());
    const auto stored = client.Post(
        "/api/UpdateAvatar", {{"SID", kSid}},
        httplib::MultipartFormDataItems{{"image", bytes.toStdString(), "big.png", "image/png"}});
    ASSERT_TRUE(stored && stored->status == 200);
    for (int visit = 1; visit <= 2; ++visit) {
        SCOPED_TRACE(visit);
        ZTUserInfoController* p = openProfile();
        ASSERT_NE(p, nullptr);
        ASSERT_TRUE(d->waitFor([] { return platform::ImageCache::shared().loadingCount() == 0; }));
        d->settle();
        auto* row = qobject_cast<ZTMenuItemView*>(p->rootView()->findMenuItemByMark("AVATOR_ITEM"));
        ASSERT_NE(row, nullptr);
        auto* avatar = qobject_cast<platform::ImageView*>(row->rightView());
        ASSERT_NE(avatar, nullptr);
        ASSERT_FALSE(avatar->image().isNull());
        const int right = row->width() - 30;
        EXPECT_EQ(avatar->geometry(), QRect(right - 48, 6, 48, 48));
        EXPECT_EQ(avatar->cornerRadius(), 24);

        // What shows: the picture's red inside the circle only; the title's side stays white.
        const QImage shot(d->renderWindow(QStringLiteral("me_profile_large_avatar_%1").arg(visit)));
        const qreal scale = qreal(shot.width()) / d->window()->width();
        const QPoint at = row->mapTo(d->window(), QPoint(0, 0));
        const auto pixel = [&](int x, int y) {
            return shot.pixelColor((QPointF(at + QPoint(x, y)) * scale).toPoint());
        };
        const auto red = [](QColor c) { return c.red() > 200 && c.green() < 60 && c.blue() < 60; };
        EXPECT_TRUE(red(pixel(right - 24, 30))) << "the circle's middle";
        EXPECT_FALSE(red(pixel(right - 47, 7))) << "its corner is cut away";
        EXPECT_EQ(pixel(60, 30), QColor(Qt::white)) << "beside the title";
        EXPECT_EQ(pixel(right - 60, 30), QColor(Qt::white)) << "left of the circle";
        d->swipeBack();
        ASSERT_TRUE(waitForTop("ZTMyController"));
    }
}

TEST_F(Profile, AFailedLoadShowsTheEmptyProfileWithoutAMessage) {
    launch();
    standin->script("Personal", 500, R"({"Status": 1, "Msg": "服务器忙"})");
    ZTUserInfoController* p = openProfile();
    ASSERT_NE(p, nullptr);
    EXPECT_FALSE(d->hudVisible());
    const QStringList r = rows(p);
    ASSERT_EQ(r.size(), 12) << r.join("\n").toStdString();
    EXPECT_EQ(r.at(2), "昵称|NICKNAME_ITEM|44|");
    EXPECT_EQ(r.at(5), "性别|GENDER_ITEM|44|保密");
    EXPECT_EQ(r.at(6), "故乡|HOMETOWN_ITEM|44|") << "absent names leave no commas";
    EXPECT_EQ(r.at(7), "所在地|ADDRESS_ITEM|44|");
    EXPECT_EQ(r.at(8), "年龄与星座|BIRTHDAY_ITEM|44|0岁") << "no constellation, no comma";
    EXPECT_EQ(r.at(9), "个性签名|SIGN_ITEM|40|");
    EXPECT_EQ(r.at(10), "个性标签|LABEL_ITEM|100|") << "no labels";
    EXPECT_EQ(r.at(11), "学历经历||50|");
    d->renderWindow("me_profile_empty");
}

// The profile did not load: the label row reads the saved labels first, so that a save keeps
// them; when that read fails too, no editor opens.
TEST_F(Profile, AfterAFailedLoadTheLabelRowKeepsTheSavedLabels) {
    launch();
    standin->script("Personal", 500, R"({"Status": 1, "Msg": "服务器忙"})");
    ZTUserInfoController* p = openProfile();
    ASSERT_NE(p, nullptr);
    standin->script("Label", 500, R"({"Status": 1, "Msg": "服务器忙"})");
    tap("个性标签");
    EXPECT_TRUE(waitForHud("服务器忙"));
    d->advance(6000);
    EXPECT_EQ(d->topViewController(), p);

    tap("个性标签");
    d->advance(600);
    ASSERT_TRUE(waitForTop("ZTUserInfoLabelController"));
    auto* editor = qobject_cast<ZTUserInfoLabelController*>(d->topViewController());
    d->type(editor->labeInputView(), "新的");
    d->tap(editor->addLabelButton());
    d->settle();
    tap("提交");
    ASSERT_TRUE(waitForHud("更新成功"));
    QString sent = "<none>";
    for (const auto& r : standin->requests("Label"))
        if (r.toObject().value("method").toString() == "POST")
            sent = r.toObject().value("form").toObject().value("LableNameList").toString();
    EXPECT_EQ(sent, ",学霸,篮球,新的");
}

// Left while its profile is held: the progress goes with the screen, and the Me tab takes taps.
TEST_F(Profile, LeftWhileLoadingLeavesNoProgress) {
    launch();
    ZTMyController* me = openMeTab();
    ASSERT_NE(me, nullptr);
    standin->hold("Personal");
    d->tap(me->indView());
    ASSERT_TRUE(waitForTop("ZTUserInfoController"));
    ASSERT_TRUE(waitForHud("正在获取个人资料..."));
    d->navigationController()->popViewController(true);
    d->advance(600);
    EXPECT_FALSE(d->hudVisible());
    EXPECT_EQ(d->topViewController(), me);
    standin->release("Personal");
    ASSERT_TRUE(d->waitFor([&] { return standin->countOf("Personal") == 1; }));
    pause();
    EXPECT_FALSE(d->hudVisible());
}

TEST_F(Profile, WithoutNetworkEditorRowsPushTheErrorPage) {
    launch();
    ZTUserInfoController* p = openProfile();
    ASSERT_NE(p, nullptr);
    platform::ReachabilityMonitor::shared().setForcedNotReachable(true);
    d->settle();
    for (const char* title : {"昵称", "我的二维码", "年龄与星座", "个性签名", "北京市第四中学"}) {
        tap(QString::fromUtf8(title));
        EXPECT_TRUE(waitForTop("ZTErrorViewController")) << title;
        EXPECT_TRUE(d->window()->presentedViewControllers().isEmpty()) << title;
        d->swipeBack();
        ASSERT_EQ(d->topViewController(), p);
    }
}

}  // namespace
