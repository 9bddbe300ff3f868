// The in-app web page against loopback pages: the session reaches only the service's own
// domain, redirects and a page's pictures included, the title shows, "close" addresses take the
// page off its stack, the offline picture, and the page views reported to analytics.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <QFile>

#include <QJsonDocument>

#include "core/AppConfig.h"
#include "core/Constant.h"
#include "home/ZTWebViewController.h"
#include "platform/net/HTTPCookieStorage.h"
#include "platform/net/ReachabilityMonitor.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/ImageView.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/controls/ProgressView.h"
#include "platform/ui/screens/NavigationController.h"
#include "tests/support/Driver.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/ServiceFakes.h"
#include "tests/support/TestEnv.h"

using namespace zt::test;

namespace {

// Builds a minimal HTML document; the UTF-8 meta tag lets the Chinese titles served below reach
// the title label intact. The body is empty unless one is given.
std::string page(const std::string& title, const std::string& body = "") {
    return "<html><head><meta charset='utf-8'><title>" + title + "</title></head><body>" + body +
           "</body></html>";
}

// One loopback server answers both the service address and the plain loopback one, and a fake
// collects analytics calls. The navigation stack's root is a plain controller, so a stack of size
// 1 means the web page is gone.
class WebPage : public ::testing::Test {
protected:
    LoopbackServer server;
    FakeAnalytics analytics;
    // The guard is built over the fake, so the page-view calls compared in analytics.calls by the
    // last test land in this object.
    Installed<platform::Analytics> analyticsGuard{&analytics};
    std::unique_ptr<Driver> driver;
    platform::NavigationController* nav = nullptr;

    // Every route is registered before server.start(), and the driver with its stack is built only
    // afterwards, so no page is opened before the server can answer.
    void SetUp() override {
        registerAppConfigDefaults();
        server.server().Get("/page", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(page("校园新闻", "<a id='next' href='/second'>next</a>"),
                            "text/html; charset=utf-8");
        });
        server.server().Get("/second", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(page("第二页"), "text/html; charset=utf-8");
        });
        server.server().Get("/untitled", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("<html><body>-</body></html>", "text/html");
        });
        // A regex route: besides "/close" it also answers "/closeThePage?from=page", which the
        // close test navigates to from script.
        server.server().Get(R"(/close.*)", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(page("closing"), "text/html");
        });
        // Redirects out of the service's domain, within it and into it.
        auto moveTo = [this](bool toService, const QString& path) {
            // Each call makes its own 302 handler. toService picks the service host on this same
            // port, otherwise server.url, so the landing request's Host header tells which side a
            // redirect ended on.
            return [this, toService, path](const httplib::Request&, httplib::Response& res) {
                res.status = 302;
                res.set_header("Location",
                               (toService ? serviceUrl(path) : server.url(path)).toStdString());
            };
        };
        // Started on the service address, "/away" leaves the domain and "/inside" stays in it.
        // "/toService" is opened on the plain host, so it moves into the domain even though its
        // handler matches "/inside".
        server.server().Get("/away", moveTo(false, "/second"));
        server.server().Get("/inside", moveTo(true, "/second"));
        server.server().Get("/toService", moveTo(true, "/second"));
        // A page of pictures: one from the service, one whose address moves to another host.
        server.server().Get("/pictures", [this](const httplib::Request&, httplib::Response& res) {
            // The first picture is fetched straight from the service. The relative '/awayPic' is
            // asked of the service and then redirected off it, so "/pic" gets two requests, one
            // per host.
            res.set_content(page("图片", "<img src='" + serviceUrl("/pic").toStdString() +
                                             "'><img src='/awayPic'>"),
                            "text/html; charset=utf-8");
        });
        server.server().Get("/awayPic", moveTo(false, "/pic"));
        server.server().Get("/pic", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("GIF89a", "image/gif");
        });
        server.start();
        driver = std::make_unique<Driver>();
        nav = driver->showInNavigation(new platform::ViewController());
    }
    // Reachability is a shared singleton, so a test that forced it offline must not leave the next
    // test offline.
    void TearDown() override {
        platform::ReachabilityMonitor::shared().setForcedNotReachable(false);
        driver.reset();
    }

    QString serviceUrl(const QString& path) const {
        return QStringLiteral("http://www.campus.test:%1%2").arg(server.port()).arg(path);
    }
    // Pushes with animation and settles before returning, so callers can read the controller's
    // views. The page itself may still be loading, hence the title waits.
    ZTWebViewController* open(const QString& url, qint64 index = -1,
                              const QString& name = QString()) {
        auto* web = new ZTWebViewController(url, index, name);
        nav->pushViewController(web, true);
        driver->settle();
        return web;
    }
    bool waitForTitle(ZTWebViewController* web, const QString& title) {
        return driver->waitFor([&] { return web->titleLabel()->text() == title; }, 30000);
    }
    std::vector<LoopbackServer::Request> requestsFor(const std::string& path) const {
        std::vector<LoopbackServer::Request> out;
        for (const auto& r : server.requests())
            if (r.path == path) out.push_back(r);
        return out;
    }
    QString runScript(ZTWebViewController* web, const QString& script) {
        std::optional<QString> out;
        web->mainWebView()->evaluateJavaScript(script, web,
                                               [&](const QVariant& v) { out = v.toString(); });
        driver->waitFor([&] { return out.has_value(); }, 10000);
        return out.value_or("<none>");
    }
};

}  // namespace

// The session ID set beforehand must arrive both as the SID header and as the SID cookie on the
// service's page.
TEST_F(WebPage, TheSessionGoesToTheServiceDomainAndTheTitleShows) {
    Constant::setSessionID("web-session-1");
    auto* web = open(serviceUrl("/page"), -1, "新闻");
    ASSERT_TRUE(waitForTitle(web, "校园新闻"));
    const auto reqs = requestsFor("/page");
    ASSERT_EQ(reqs.size(), 1u);
    EXPECT_EQ(reqs[0].header("SID"), "web-session-1");
    EXPECT_NE(reqs[0].header("Cookie").find("SID=web-session-1"), std::string::npos);
    // The page's own requests to the service carry the cookie too.
    EXPECT_EQ(runScript(web, "document.cookie"), "SID=web-session-1");

    // The bar: back, close and the title; the tab and navigation bars are hidden.
    EXPECT_TRUE(nav->isNavigationBarHidden());
    EXPECT_TRUE(driver->find("返回"));
    EXPECT_TRUE(driver->find("关闭"));
    // find returns the widget showing that text, so the page title must be found in the
    // controller's own title label.
    EXPECT_EQ(driver->find("校园新闻"), web->titleLabel());
    const QRect title = web->titleLabel()->geometry();
    EXPECT_GT(title.height(), 10);
    EXPECT_EQ(title.y() + title.height(), 64 - 13);
    driver->renderWindowWithPage(web->mainWebView(), "web_page");
}

// The same page opened on the plain loopback host, outside the service's domain, must get neither
// the SID header nor a SID cookie.
TEST_F(WebPage, AnotherHostGetsNeitherHeaderNorCookie) {
    Constant::setSessionID("web-session-2");
    auto* web = open(server.url("/page"));
    ASSERT_TRUE(waitForTitle(web, "校园新闻"));
    const auto reqs = requestsFor("/page");
    ASSERT_EQ(reqs.size(), 1u);
    EXPECT_EQ(reqs[0].header("SID"), "");
    EXPECT_EQ(reqs[0].header("Cookie").find("SID="), std::string::npos);
}

struct RedirectCase {
    const char* name;
    bool startOnService;  // else on another host (127.0.0.1)
    const char* path;
    bool landsOnService;
};

// Runs the fixture once per RedirectCase: startOnService picks the opening address, and
// landsOnService names the host the final "/second" request must show.
class WebPageRedirects : public WebPage, public ::testing::WithParamInterface<RedirectCase> {};

TEST_P(WebPageRedirects, TheSessionFollowsOnlyIntoTheServiceDomain) {
    const RedirectCase& c = GetParam();
    Constant::setSessionID("web-session-3");
    auto* web = open(c.startOnService ? serviceUrl(c.path) : server.url(c.path));
    ASSERT_TRUE(waitForTitle(web, "第二页")) << "the redirect is followed";
    const auto landed = requestsFor("/second");
    ASSERT_EQ(landed.size(), 1u);
    const std::string host = landed[0].header("Host");
    // rfind at position 0 is a prefix test: it is true only when the Host header starts with the
    // service host name.
    EXPECT_EQ(host.rfind("www.campus.test:", 0) == 0, c.landsOnService) << host;
    if (c.landsOnService) {
        EXPECT_EQ(landed[0].header("SID"), "web-session-3");
        EXPECT_NE(landed[0].header("Cookie").find("SID=web-session-3"), std::string::npos);
    } else {
        EXPECT_EQ(landed[0].header("SID"), "");
        EXPECT_EQ(landed[0].header("Cookie").find("SID="), std::string::npos);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, WebPageRedirects,
                         ::testing::Values(RedirectCase{"OutOfTheDomain", true, "/away", false},
                                           RedirectCase{"WithinTheDomain", true, "/inside", true},
                                           RedirectCase{"IntoTheDomain", false, "/toService",
                                                        true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WebPage, APicturesRedirectToAnotherHostCarriesNoSession) {
    Constant::setSessionID("web-session-4");
    auto* web = open(serviceUrl("/pictures"));
    ASSERT_TRUE(waitForTitle(web, "图片"));
    // Both picture requests must arrive before checking: the direct one from the service, and the
    // one that followed the "/awayPic" redirect.
    ASSERT_TRUE(driver->waitFor([&] { return requestsFor("/pic").size() == 2; }, 20000));
    for (const auto& picture : requestsFor("/pic")) {
        const std::string host = picture.header("Host");
        SCOPED_TRACE(host);
        const bool service = host.rfind("www.campus.test:", 0) == 0;
        EXPECT_EQ(picture.header("SID"), "") << "a page's parts carry the cookie only";
        EXPECT_EQ(picture.header("Cookie").find("SID=web-session-4") != std::string::npos, service);
    }
}

TEST_F(WebPage, WithoutASessionNothingIsSent) {
    Constant::setSessionID(QString());
    auto* web = open(serviceUrl("/page"));
    ASSERT_TRUE(waitForTitle(web, "校园新闻"));
    EXPECT_EQ(requestsFor("/page").at(0).header("SID"), "");
    EXPECT_TRUE(platform::HTTPCookieStorage::shared().cookies().isEmpty());
}

// The address comes from outside (a news item, a slide, a push): one that is no web address, a
// local file say, is not loaded.
TEST_F(WebPage, AnAddressThatIsNoWebAddressLoadsNothing) {
    QTemporaryDir dir;
    QFile file(dir.filePath("page.html"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<html><head><title>local</title></head><body>local</body></html>");
    file.close();
    auto* web = open(QUrl::fromLocalFile(file.fileName()).toString());
    // A predicate that is never true turns waitFor into a fixed 1.5-second wait, time for a load
    // to show had one started.
    driver->waitFor([] { return false; }, 1500);
    EXPECT_EQ(web->titleLabel()->text(), "");
    EXPECT_TRUE(web->mainWebView()->url().isEmpty())
        << web->mainWebView()->url().toString().toStdString();
}

TEST_F(WebPage, AnUntitledPageShowsAnEmptyTitle) {
    auto* web = open(serviceUrl("/untitled"));
    // The label is preset to "x", so the wait for "" proves the untitled page cleared it, rather
    // than the label starting out empty.
    web->titleLabel()->setText("x");
    ASSERT_TRUE(waitForTitle(web, ""));
}

TEST_F(WebPage, AnAddressWithCloseTakesThePageOffItsStack) {
    // The first request already closes.
    QPointer<ZTWebViewController> first = open(serviceUrl("/close"));
    // The first page's very first request is a close address, so it leaves at once; size 1 is the
    // root controller alone.
    ASSERT_TRUE(driver->waitFor([&] { return nav->viewControllers().size() == 1; }, 20000));

    // A page that navigates to such an address closes as well.
    QPointer<ZTWebViewController> web = open(serviceUrl("/page"));
    ASSERT_TRUE(waitForTitle(web, "校园新闻"));
    ASSERT_EQ(nav->viewControllers().size(), 2);
    // The script's navigation hits the "/close.*" route, and requesting that address must pop the
    // page.
    runScript(web, "location.href = '/closeThePage?from=page'; 'ok'");
    ASSERT_TRUE(driver->waitFor([&] { return nav->viewControllers().size() == 1; }, 20000));
    // A QPointer only turns null once its object is destroyed, so the driver settles first to let
    // the popped pages go.
    driver->settle();
    EXPECT_TRUE(web.isNull());
    EXPECT_TRUE(first.isNull());
}

TEST_F(WebPage, BackWalksTheHistoryAndNeverClosesCloseDoes) {
    auto* web = open(serviceUrl("/page"));
    ASSERT_TRUE(waitForTitle(web, "校园新闻"));
    driver->tap("返回");  // first page of the history: nothing
    EXPECT_EQ(nav->topViewController(), web);

    runScript(web, "document.getElementById('next').click(); 'ok'");
    ASSERT_TRUE(waitForTitle(web, "第二页"));
    // After the link click the history holds two pages, so back returns to the first one inside
    // the same controller.
    driver->tap("返回");
    ASSERT_TRUE(waitForTitle(web, "校园新闻"));
    EXPECT_EQ(nav->topViewController(), web);

    // Close pops the controller whatever its history, leaving only the root.
    driver->tap("关闭");
    EXPECT_EQ(nav->viewControllers().size(), 1);
}

TEST_F(WebPage, AsTheWindowsRootCloseDoesNothing) {
    // Shown as the window's root rather than pushed, the page has no stack to leave, so close
    // keeps it the root even after "/close" loaded.
    auto* web = new ZTWebViewController(serviceUrl("/close"), -1);
    driver->show(web);
    ASSERT_TRUE(waitForTitle(web, "closing"));
    driver->tap("关闭");
    EXPECT_EQ(driver->window()->rootViewController(), web);
}

TEST_F(WebPage, OfflineShowsThePictureForGood) {
    platform::ReachabilityMonitor::shared().setForcedNotReachable(true);
    auto* web = open(serviceUrl("/page"));
    // Forced offline before opening, the page never reaches the server and shows the error
    // picture.
    ASSERT_TRUE(driver->waitFor([&] { return web->errorImageView() != nullptr; }, 10000));
    EXPECT_TRUE(web->errorImageView()->isVisible());
    EXPECT_EQ(web->errorImageView()->image().name(),
              platform::Image::named("webErrorImage").name());
    EXPECT_EQ(web->errorImageView()->geometry(), QRect(0, 64, 375, 667 - 64));
    // The engine may still report on the navigation it was refused: the bar stays empty.
    spin(500);
    EXPECT_EQ(web->progressView()->progress(), 0.0f);
    EXPECT_TRUE(requestsFor("/page").empty());

    // Back online, a load that succeeds leaves the picture in place.
    platform::ReachabilityMonitor::shared().setForcedNotReachable(false);
    // Loading straight on the web view once back online must not hide the picture: it stays for
    // the controller's life.
    web->mainWebView()->loadRequest(QUrl(serviceUrl("/second")));
    ASSERT_TRUE(waitForTitle(web, "第二页"));
    EXPECT_TRUE(web->errorImageView()->isVisible());
    driver->renderWindow("web_offline");
}

TEST_F(WebPage, PageViewsAreReportedUnderTheirName) {
    struct Case {
        qint64 index;
        QString name;
        QString reported;
    };
    // Index -1 reports the given name, with null staying null. Indexes 0 to 4 report that slide
    // number's text and ignore the name, and both 7 and -2 report the text for index 4.
    const QList<Case> cases = {
        {-1, "新闻标题", "新闻标题"},           {-1, QString(), QString()},
        {0, "x", "点击的是第0张轮播图"},        {3, QString(), "点击的是第3张轮播图"},
        {4, QString(), "点击的是第4张轮播图"},  {7, QString(), "点击的是第4张轮播图"},
        {-2, QString(), "点击的是第4张轮播图"},
    };
    for (const Case& c : cases) {
        ZTWebViewController web("about:blank", c.index, c.name);
        EXPECT_EQ(web.getPageName(), c.reported) << c.index;
    }

    // Opened with index 2 and then popped, the page records a begin and an end under the same
    // name, in that order.
    open(serviceUrl("/page"), 2);
    nav->popViewController(true);
    driver->settle();
    EXPECT_EQ(analytics.calls,
              (QStringList{"begin:点击的是第2张轮播图", "end:点击的是第2张轮播图"}));
}
