// The web engine and the camera come from modules loaded on first use; a page drawn by the
// engine in software shows its content (run under a virtual X server as well, see CMake).
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>

#include "platform/ui/pickers/ImagePickerController.h"
#include "platform/ui/web/WebView.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/TestEnv.h"

using namespace platform;

namespace {

bool libraryLoaded(const char* name) {
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains(name);
}

struct Finished : WebViewDelegate {
    int finished = 0, failed = 0;
    void didFinishLoad(WebView*) override { ++finished; }
    void didFailLoad(WebView*, const Error&) override { ++failed; }
};

}  // namespace

TEST(WebEngineModule, IsLoadedWithTheFirstWebViewAndTheCameraWithTheFirstQuestion) {
    if (libraryLoaded("libQt6WebEngineCore") || libraryLoaded("libQt6Multimedia"))
        GTEST_SKIP() << "an earlier test in this process loaded them; run this test alone";
    {
        WebView web;
        EXPECT_TRUE(libraryLoaded("libQt6WebEngineCore"));
    }
    EXPECT_FALSE(libraryLoaded("libQt6Multimedia"));
    ImagePickerController::isSourceTypeAvailable(ImagePickerController::SourceType::Camera);
    EXPECT_TRUE(libraryLoaded("libQt6Multimedia"));
}

TEST(WebEngineModule, APageIsDrawn) {
    zt::test::LoopbackServer server;
    server.server().Get("/red", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("<html><body style='margin:0;background:#ff0000'></body></html>",
                        "text/html");
    });
    server.start();
    Finished delegate;
    WebView web;
    web.resize(375, 600);
    web.setDelegate(&delegate);
    web.show();
    web.loadRequest(QUrl(QStringLiteral("http://127.0.0.1:%1/red").arg(server.port())));
    ASSERT_TRUE(zt::test::waitFor([&] { return delegate.finished + delegate.failed > 0; }, 30000));
    ASSERT_EQ(delegate.failed, 0);
    // The frame follows the load: wait until the page's colour reaches the view.
    QRgb centre = 0;
    const bool drawn = zt::test::waitFor(
        [&] {
            const QImage shot = web.grab().toImage();
            centre = shot.pixel(shot.width() / 2, shot.height() / 2);
            return qRed(centre) > 240 && qGreen(centre) < 20 && qBlue(centre) < 20;
        },
        20000);
    EXPECT_TRUE(drawn) << "centre pixel " << std::hex << centre;
}
