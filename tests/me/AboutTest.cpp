// The about page against the stand-in: a fresh Init gives the address and the session every
// later request carries; the display never stays up, whatever fails.

#include <QJsonDocument>

#include "core/Constant.h"
#include "core/model/ZTContext.h"
#include "me/ZTAboutOursController.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/net/DataTask.h"
#include "platform/ui/screens/NavigationBar.h"
#include "platform/ui/screens/NavigationController.h"
#include "platform/ui/web/WebView.h"
#include "tests/me/MeTestSupport.h"

using namespace zt::test;

namespace {

class About : public MeTest {
protected:
    // Init's reply with this session and about address, as the service writes it.
    QString context(const QString& sid, const QString& about) const {
        // Only SessionID and AboutAddress vary between cases; Status 0 marks success and the other
        // fields stay fixed.
        return QString::fromUtf8(QJsonDocument(QJsonObject{
                                                   {"SessionID", sid},
                                                   {"Logon", true},
                                                   {"SchoolSSID", "S"},
                                                   {"UnicomSSID", "U"},
                                                   {"AboutAddress", about},
                                                   {"AgreementAddress", "http://x/a"},
                                                   {"SchoolWIFIGuideAddress", "http://x/s"},
                                                   {"UnicomWIFIGuideAddress", "http://x/u"},
                                                   {"Status", 0},
                                               })
                                     .toJson());
    }
    QString aboutAddress() const {
        // The port is standin's, so the page request reaches it and is counted as AboutPage; the
        // web view's URL is later compared by path only.
        return QStringLiteral("http://www.campus.test:%1/web/about").arg(standin->port());
    }
    // Returns null when the top screen is not the about page, so callers check it before use.
    ZTAboutOursController* openAbout() {
        tap("关于我们");
        EXPECT_TRUE(waitForTop("ZTAboutOursController"));
        return qobject_cast<ZTAboutOursController*>(d->topViewController());
    }
    // The back button of the bar, as a person leaves the page.
    void tapBack() {
        d->tap(d->navigationController()->navigationBar()->backButton());
        d->settle();
    }
};

TEST_F(About, InitGivesTheAddressAndTheSessionThatLaterRequestsCarry) {
    launch();
    ASSERT_NE(openSettings(), nullptr);
    // Kept to show that Init replaces neither the context object nor its session ID.
    const auto globalContext = Constant::globalContext();
    const QString globalSid = globalContext->sessionID;
    // Both replies are held so the page's two waiting states can be seen one after the other.
    standin->hold("Init", 200, context("sid-about-page", aboutAddress()));
    standin->hold("AboutPage", 200,
                  "<html><head><meta charset='utf-8'><title>关于我们</title></head>"
                  "<body>禾朗校园</body></html>");
    ZTAboutOursController* about = openAbout();
    ASSERT_NE(about, nullptr);
    EXPECT_EQ(d->hudText(), "请稍等");
    EXPECT_EQ(d->hudKind(), platform::ProgressHUD::Kind::Progress);
    standin->release("Init");
    // Init answered while the page is still held: the display turns to 加载中...
    ASSERT_TRUE(waitForHud("加载中...", 10000));
    // The new session goes into the stored defaults under SESSION_ID, while the context in memory
    // keeps its old ID.
    EXPECT_EQ(platform::UserDefaults::standard().string("SESSION_ID"), "sid-about-page");
    EXPECT_EQ(Constant::globalContext(), globalContext);
    EXPECT_EQ(globalContext->sessionID, globalSid) << "the context in memory stays";
    ASSERT_NE(about->webView(), nullptr);
    // url() is the AboutAddress from the Init reply.
    EXPECT_EQ(about->url(), aboutAddress());
    standin->release("AboutPage");
    ASSERT_TRUE(d->waitFor([&] { return !d->hudVisible(); }, 30000)) << "loaded, no display";
    EXPECT_EQ(about->webView()->url().path(), "/web/about");
    EXPECT_EQ(about->webView()->geometry().size(), about->view()->size()) << "full screen";
    // The page was requested exactly once.
    EXPECT_EQ(standin->countOf("AboutPage"), 1);

    // Links lead only to web addresses.
    using Nav = platform::WebViewDelegate::NavigationType;
    EXPECT_TRUE(about->shouldStartLoad(about->webView(), QUrl("https://x/1"), Nav::LinkClicked));
    EXPECT_FALSE(
        about->shouldStartLoad(about->webView(), QUrl("file:///etc/passwd"), Nav::LinkClicked));
    EXPECT_FALSE(about->shouldStartLoad(about->webView(), QUrl("tel:10086"), Nav::LinkClicked));

    // The next request of any screen carries the new session.
    tapBack();
    ASSERT_TRUE(waitForTop("ZTSetUpController"));
    tap("版本更新");
    ASSERT_TRUE(waitForAlert("已经是最新版本"));
    // The Version request carries the Init session in its SID header although the in-memory
    // context kept the old one, so later requests read the stored session.
    EXPECT_EQ(header(lastRequest("Version"), "SID"), "sid-about-page");
}

TEST_F(About, AFailedInitToastsAndShowsNoPage) {
    launch();
    ASSERT_NE(openSettings(), nullptr);
    // A 500 with a Status and Msg body; the page answers with its own failureText.
    standin->script("Init", 500, R"({"Status": 4, "Msg": "会话服务异常"})");
    ZTAboutOursController* about = openAbout();
    ASSERT_NE(about, nullptr);
    ASSERT_TRUE(waitForHud(ZTAboutOursController::failureText()));
    EXPECT_EQ(about->webView(), nullptr);
    // The session stored at launch stays.
    EXPECT_EQ(platform::UserDefaults::standard().string("SESSION_ID"), kSid);
    tapBack();
    EXPECT_TRUE(waitForTop("ZTSetUpController"));
}

TEST_F(About, LeavingWhileWaitingTakesTheDisplayAlong) {
    launch();
    ASSERT_NE(openSettings(), nullptr);
    standin->hold("Init", 200, context("sid-late", aboutAddress()));
    ASSERT_NE(openAbout(), nullptr);
    EXPECT_EQ(d->hudText(), "请稍等");
    // The page is popped while the display is up and Init is still held.
    d->navigationController()->popViewController(false);
    d->settle();
    EXPECT_FALSE(d->hudVisible());
    // The late reply finds the page gone: nothing shows, nothing is stored.
    standin->release("Init");
    ASSERT_TRUE(d->waitFor([] { return platform::DataTask::unfinishedCount() == 0; }, 20000));
    pause();
    EXPECT_FALSE(d->hudVisible());
    // The late reply stored no session.
    EXPECT_EQ(platform::UserDefaults::standard().string("SESSION_ID"), kSid);
}

struct PageFailure {
    const char* name;
    QString address;  // empty: the stand-in's page, whose connection drops
};

class AboutFailures : public About, public ::testing::WithParamInterface<PageFailure> {};

TEST_P(AboutFailures, APageThatCannotShowLeavesNoDisplayAndTheBackButtonWorks) {
    launch();
    ASSERT_NE(openSettings(), nullptr);
    // An empty address stands for the page on standin; the other cases put their own address in
    // the Init reply.
    const QString address = GetParam().address.isEmpty() ? aboutAddress() : GetParam().address;
    standin->script("Init", 200, context("sid-about-page", address));
    standin->script("AboutPage", 0, QString(), 0, true, 3);
    ZTAboutOursController* about = openAbout();
    ASSERT_NE(about, nullptr);
    ASSERT_TRUE(waitForHud(ZTAboutOursController::failureText(), 30000));
    // The failure shows as an Error display, not a progress one.
    EXPECT_EQ(d->hudKind(), platform::ProgressHUD::Kind::Error);
    // Only web addresses reach the web view.
    EXPECT_EQ(about->webView() != nullptr, GetParam().address.isEmpty());
    tapBack();
    EXPECT_TRUE(waitForTop("ZTSetUpController"));
}

INSTANTIATE_TEST_SUITE_P(Cases, AboutFailures,
                         ::testing::Values(PageFailure{"DroppedConnection", QString()},
                                           PageFailure{"FileAddress", "file:///etc/passwd"},
                                           PageFailure{"NoAddress", "about:blank"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
