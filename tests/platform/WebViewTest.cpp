// The web view on Qt WebEngine against loopback pages: headers, the navigation veto, the title,
// history, failures with the platform's codes, and the cookie store mirror.
#include <gtest/gtest.h>

#include <QDesktopServices>
#include <QNetworkCookie>
#include <QScopeGuard>
#include <QTest>

#include "platform/net/HTTPCookieStorage.h"
#include "platform/net/ReachabilityMonitor.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/PickerView.h"
#include "platform/ui/screens/ProgressHUD.h"
#include "platform/ui/screens/TabBarController.h"
#include "platform/ui/screens/ViewController.h"
#include "platform/ui/web/WebEngine.h"
#include "platform/ui/web/WebEngineSetup.h"
#include "platform/ui/web/WebView.h"
#include "tests/support/Driver.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/TestEnv.h"

using namespace platform;

namespace {

struct Recorder : WebViewDelegate {
    QStringList events;
    QList<QUrl> asked;
    QList<qint64> failures;
    std::function<bool(const QUrl&)> allow;
    bool shouldStartLoad(WebView*, const QUrl& url, NavigationType) override {
        asked << url;
        const bool ok = !allow || allow(url);
        events << (ok ? "ask" : "refuse");
        return ok;
    }
    void didStartLoad(WebView*) override { events << "start"; }
    void didFinishLoad(WebView*) override { events << "finish"; }
    void didFailLoad(WebView*, const Error& e) override {
        events << "fail";
        failures << e.code;
    }
    int count(const QString& e) const { return int(events.count(e)); }
};

// Stands for the desktop's program of a scheme.
class SchemeHandler : public QObject {
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    void open(const QUrl& url) { opened << url; }
};

struct WebViewTest : ::testing::Test {
    zt::test::LoopbackServer server;
    Recorder recorder;
    std::unique_ptr<WebView> web;
    void SetUp() override {
        auto page = [](const std::string& title, const std::string& body) {
            return "<html><head><meta charset='utf-8'><title>" + title + "</title></head><body>" +
                   body + "</body></html>";
        };
        server.server().Get("/page", [page](const httplib::Request&, httplib::Response& res) {
            res.set_content(page("校园新闻", "<a id='next' href='/second'>next</a>"),
                            "text/html; charset=utf-8");
        });
        server.server().Get("/second", [page](const httplib::Request&, httplib::Response& res) {
            res.set_content(page("second", "<p>2</p>"), "text/html; charset=utf-8");
        });
        server.server().Get("/untitled", [page](const httplib::Request&, httplib::Response& res) {
            res.set_content("<html><body>no title</body></html>", "text/html");
        });
        server.server().Get("/outside", [page](const httplib::Request&, httplib::Response& res) {
            res.set_content(page("outside",
                                 "<a href='campus-test://x' style='display:block;"
                                 "position:fixed;left:0;top:0;width:100%;height:100%'>x</a>"),
                            "text/html; charset=utf-8");
        });
        server.server().Get("/blocked", [page](const httplib::Request&, httplib::Response& res) {
            res.set_content(page("blocked", ""), "text/html");
        });
        server.start();
        web = std::make_unique<WebView>();
        web->resize(375, 600);
        web->setDelegate(&recorder);
        web->show();
    }
    void TearDown() override {
        ReachabilityMonitor::shared().setForcedNotReachable(false);
        web.reset();
    }
    bool waitForEvent(const QString& e, int n = 1) {
        return zt::test::waitFor([&] { return recorder.count(e) >= n; }, 20000);
    }
    QString title() {
        std::optional<QString> t;
        web->evaluateJavaScript("document.title", web.get(),
                                [&](const QVariant& v) { t = v.toString(); });
        zt::test::waitFor([&] { return t.has_value(); }, 10000);
        return t.value_or("<none>");
    }
    std::vector<std::string> paths() {
        std::vector<std::string> p;
        for (const auto& r : server.requests()) {
            if (r.path != "/favicon.ico") p.push_back(r.path);
        }
        return p;
    }
};

}  // namespace

TEST_F(WebViewTest, LoadsWithTheExtraHeaderReadsTheTitleAndGoesBack) {
    web->loadRequest(QUrl(server.url("/page")), {{"SID", "session-1"}});
    ASSERT_TRUE(waitForEvent("finish"));
    EXPECT_EQ(recorder.events.mid(0, 3), (QStringList{"ask", "start", "finish"}));
    EXPECT_EQ(recorder.asked.first(), QUrl(server.url("/page")));
    ASSERT_FALSE(server.requests().empty());
    EXPECT_EQ(server.requests().front().header("SID"), "session-1");
    EXPECT_EQ(title(), "校园新闻");
    EXPECT_EQ(web->estimatedProgress(), 1.0f);
    EXPECT_FALSE(web->canGoBack());
    web->goBack();  // nothing to go back to: stays

    // A link: asked again, loaded without the header (it was for the first request only).
    web->evaluateJavaScript("document.getElementById('next').click()", web.get(), {});
    ASSERT_TRUE(waitForEvent("finish", 2));
    EXPECT_EQ(recorder.asked.last(), QUrl(server.url("/second")));
    EXPECT_EQ(server.requests().back().header("SID"), "");
    EXPECT_TRUE(web->canGoBack());
    web->goBack();
    ASSERT_TRUE(zt::test::waitFor([&] { return web->url() == QUrl(server.url("/page")); }, 10000));
    ASSERT_TRUE(waitForEvent("finish", 3));
    EXPECT_EQ(title(), "校园新闻");

    web->loadRequest(QUrl(server.url("/untitled")));
    ASSERT_TRUE(waitForEvent("finish", 4));
    EXPECT_EQ(title(), "");
}

TEST_F(WebViewTest, ARefusedNavigationIsNeverRequested) {
    recorder.allow = [](const QUrl& u) { return !u.path().contains("blocked"); };
    web->loadRequest(QUrl(server.url("/page")));
    ASSERT_TRUE(waitForEvent("finish"));
    web->evaluateJavaScript("location.href = '/blocked'", web.get(), {});
    ASSERT_TRUE(waitForEvent("refuse"));
    zt::test::spin(500);
    EXPECT_EQ(paths(), std::vector<std::string>{"/page"});
    EXPECT_EQ(recorder.count("fail"), 0);
    EXPECT_EQ(recorder.count("start"), 1);  // a refused request never starts
    EXPECT_EQ(web->url(), QUrl(server.url("/page")));

    // The first request can be refused too.
    web->loadRequest(QUrl(server.url("/blocked?first")));
    ASSERT_TRUE(waitForEvent("refuse", 2));
    zt::test::spin(300);
    EXPECT_EQ(paths(), std::vector<std::string>{"/page"});
}

TEST_F(WebViewTest, FailuresCarryThePlatformCodes) {
    ReachabilityMonitor::shared().setForcedNotReachable(true);
    web->loadRequest(QUrl(server.url("/page")));
    ASSERT_TRUE(waitForEvent("fail"));
    EXPECT_EQ(recorder.failures, QList<qint64>{-1009});
    EXPECT_EQ(recorder.events, (QStringList{"ask", "start", "fail"}));
    zt::test::spin(300);
    EXPECT_TRUE(paths().empty());
    ReachabilityMonitor::shared().setForcedNotReachable(false);

    web->loadRequest(QUrl(QString("http://127.0.0.1:%1/").arg(zt::test::closedLoopbackPort())));
    ASSERT_TRUE(waitForEvent("fail", 2));
    EXPECT_EQ(recorder.failures.last(), URLError::CannotConnectToHost);
}

// A failed load leaves a blank page: the engine's own error page is English.
TEST_F(WebViewTest, AFailedLoadShowsABlankPageNotTheEnginesOwn) {
    web->loadRequest(QUrl(QString("http://127.0.0.1:%1/").arg(zt::test::closedLoopbackPort())));
    ASSERT_TRUE(waitForEvent("fail"));
    zt::test::spin(300);
    std::optional<QString> text;
    web->evaluateJavaScript("document.body ? document.body.innerText : ''", web.get(),
                            [&](const QVariant& v) { text = v.toString(); });
    ASSERT_TRUE(zt::test::waitFor([&] { return text.has_value(); }, 10000));
    EXPECT_EQ(text->trimmed(), "");
}

// A page stopped while its delegate allows a navigation (its screen replaced by that answer)
// loads nothing more.
TEST_F(WebViewTest, StoppedWhileTheDelegateAnswersItLoadsNothing) {
    web->loadRequest(QUrl(server.url("/page")));
    ASSERT_TRUE(waitForEvent("finish"));
    recorder.allow = [this](const QUrl& u) {
        if (u.path() == "/second") web->stopLoading();
        return true;
    };
    web->evaluateJavaScript("location.href = '/second'", web.get(), {});
    ASSERT_TRUE(waitForEvent("ask", 2));
    zt::test::spin(500);
    EXPECT_EQ(paths(), std::vector<std::string>{"/page"});
    EXPECT_EQ(recorder.count("start"), 1);
}

TEST_F(WebViewTest, CookiesOfTheSharedStoreReachPagesOfTheirDomain) {
    // The test main maps "campus.test" and its hosts to this machine.
    QNetworkCookie sid("SID", "cookie-session");
    sid.setDomain(".campus.test");
    sid.setPath("/");
    HTTPCookieStorage::shared().setCookie(sid);
    web->loadRequest(QUrl(QString("http://www.campus.test:%1/page").arg(server.port())));
    ASSERT_TRUE(waitForEvent("finish"));
    ASSERT_FALSE(server.requests().empty());
    EXPECT_NE(server.requests().front().header("Cookie").find("SID=cookie-session"),
              std::string::npos)
        << server.requests().front().header("Cookie");
}

TEST(WebViewDomain, AHostIsWithinTheDomainOnlyAsItOrUnderIt) {
    struct Case {
        QString url;
        bool within;
    };
    const Case cases[] = {
        {"http://campus.test/a", true},
        {"http://www.campus.test:8080/a", true},
        {"https://a.b.campus.test/", true},
        {"http://WWW.Campus.Test/", true},
        {"http://campus.test.evil.example/", false},
        {"http://evilcampus.test/", false},
        {"http://127.0.0.1/", false},
        {"ftp://www.campus.test/", false},
        {"file:///etc/passwd", false},
    };
    for (const auto& [url, within] : cases) {
        EXPECT_EQ(platform::web::isWithinDomain(QUrl(url), ".campus.test"), within)
            << url.toStdString();
    }
    EXPECT_FALSE(platform::web::isWithinDomain(QUrl("http://campus.test/"), ""));
}

// A link of a scheme no page can show (a custom one, ssh:, smb:...) starts no program of the
// desktop when tapped: the page comes from outside the application.
TEST_F(WebViewTest, ALinkOfAnUnknownSchemeOpensNothingOutside) {
    SchemeHandler handler;
    QDesktopServices::setUrlHandler("campus-test", &handler, "open");
    web->loadRequest(QUrl(server.url("/outside")), {});
    ASSERT_TRUE(waitForEvent("finish"));
    QWidget* surface = nullptr;
    ASSERT_TRUE(zt::test::waitFor([&] { return (surface = web->pageSurface()) != nullptr; }, 5000));
    zt::test::spin(300);  // the page laid out
    QTest::mouseClick(surface, Qt::LeftButton, {}, QPoint(100, 100));
    zt::test::spin(1000);
    QDesktopServices::unsetUrlHandler("campus-test");
    EXPECT_TRUE(handler.opened.isEmpty()) << handler.opened.value(0).toString().toStdString();
}

#include "WebViewTest.moc"

// The platform's widgets that read to a screen reader in their own way (the tab bar's items, a
// picker's columns, the heads-up display) are told apart among every object of the process that
// is asked about, the web engine's items among them, which are built without type information.
// A page that takes the focus (a tap into it) after such widgets were made, as in every
// signed-in session with its tab bar, goes on; the question once brought the process down.
TEST_F(WebViewTest, APageTakesTheFocusAfterTheTabBarAPickerAndTheDisplayWereMade) {
    {
        TabBar bar;
        PickerView picker;
        picker.setNumberOfComponents(1);
        zt::test::Driver d;
        ProgressHUD::shared().showSuccess(QStringLiteral("好"));
        ProgressHUD::shared().dismiss();
    }
    web->loadRequest(QUrl(server.url("/page")));
    ASSERT_TRUE(waitForEvent("finish"));
    web->activateWindow();
    QTest::mouseClick(web->pageSurface(), Qt::LeftButton, {}, QPoint(20, 20));
    ASSERT_TRUE(zt::test::waitFor([&] { return web->pageSurface()->hasFocus(); }, 5000));
    zt::test::spin(200);
}

// From the keyboard a page is one stop among the screen's controls: Tab goes into it, to its
// first link (Shift+Tab: its last), on out of it past its last link, and Return follows a link.
TEST_F(WebViewTest, TabGoesIntoThePageAndOutPastItsLastLink) {
    zt::test::Driver d;
    auto* screen = new ViewController();
    screen->setTitle(QStringLiteral("新闻"));
    auto* close = new Button(screen->view());
    close->setTitle(QStringLiteral("关闭"));
    close->setGeometry(10, 20, 80, 40);
    auto* page = new WebView(screen->view());
    page->setGeometry(0, 80, 375, 500);
    page->loadRequest(QUrl(server.url("/page")));
    d.show(screen);
    ASSERT_TRUE(zt::test::waitFor(
        [&] { return page->pageSurface() && !page->isLoading() && page->title() == "校园新闻"; },
        20000));
    const auto focusedLink = [&] {
        std::optional<QString> id;
        page->evaluateJavaScript("(document.activeElement || {}).id || 'none'", page,
                                 [&](const QVariant& v) { id = v.toString(); });
        zt::test::waitFor([&] { return id.has_value(); }, 10000);
        return id.value_or("<none>");
    };
    const auto inPage = [&] { return page->isAncestorOf(d.focused()); };
    for (int i = 0; i < 4 && !inPage(); ++i) d.press(Qt::Key_Tab);
    ASSERT_TRUE(inPage());
    ASSERT_TRUE(d.waitFor([&] { return focusedLink() == "next"; }));
    d.press(Qt::Key_Tab);  // round to the screen itself, named by its title
    ASSERT_TRUE(d.waitFor([&] { return d.focused() == screen->view(); }));
    d.press(Qt::Key_Tab, Qt::ShiftModifier);
    ASSERT_TRUE(inPage());
    ASSERT_TRUE(d.waitFor([&] { return focusedLink() == "next"; }));
    // Return follows the link.
    d.press(Qt::Key_Return);
    ASSERT_TRUE(d.waitFor([&] { return page->url().path() == "/second"; }));
}

TEST(WebEngineHostMapping, AddsEachDomainOnceToTheGivenRulesAndRefusesOddNames) {
    const QByteArray before = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    const auto restore = qScopeGuard([&] { qputenv("QTWEBENGINE_CHROMIUM_FLAGS", before); });
    const auto flags = [] { return qEnvironmentVariable("QTWEBENGINE_CHROMIUM_FLAGS"); };

    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--lang=zh --host-resolver-rules=\"MAP a.test 1.2.3.4\"");
    web::mapDomainToAddress(QStringLiteral(".b.test"));
    web::mapDomainToAddress(QStringLiteral("b.test"));  // given already: no second copy
    EXPECT_EQ(flags(),
              "--lang=zh --host-resolver-rules=\"MAP a.test 1.2.3.4, MAP *.b.test "
              "127.0.0.1, MAP b.test 127.0.0.1\"");

    // A name that could end the rule or the flag changes nothing.
    for (const char* odd : {"c.test\"", "c.test, MAP x", "c.test/x", "", "测试.test"})
        web::mapDomainToAddress(QString::fromUtf8(odd));
    web::mapDomainToAddress(QStringLiteral("c.test"), QStringLiteral("1.1.1.1 2"));
    EXPECT_EQ(flags().count("MAP"), 3);

    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--host-resolver-rules=\"unclosed");
    web::mapDomainToAddress(QStringLiteral("d.test"), QStringLiteral("10.0.0.1"));
    EXPECT_EQ(flags(),
              "--host-resolver-rules=\"unclosed --host-resolver-rules=\"MAP *.d.test "
              "10.0.0.1, MAP d.test 10.0.0.1\"");
}
