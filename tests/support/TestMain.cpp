// One main for every test binary: an offscreen application in a temporary home folder, so no
// test reads or writes the real user's settings, data or caches; each case has a home of its
// own there.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTemporaryDir>
#include <memory>

#include "platform/foundation/Dispatch.h"
#include "platform/image/Image.h"
#include "platform/ui/web/WebEngineSetup.h"
#include "tests/support/CaseIsolation.h"
#include "tests/support/TestEnv.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    qputenv("QT_QPA_PLATFORM", qEnvironmentVariable("QT_QPA_PLATFORM", "offscreen").toUtf8());
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    platform::web::mapDomainToAddress("campus.test");  // web pages of the test domain on loopback
    QTemporaryDir home;
    zt::test::useHome(home.path());
    platform::web::prepareBeforeApplication();
    auto app = std::make_unique<QApplication>(argc, argv);
    QApplication::setApplicationName("campus");
    QApplication::setApplicationVersion("2.1.3");
    // Screens are rendered to PNG at twice their size: draw the pictures for that.
    platform::Image::setDrawingScale(2);
    // Run as one process, the cases still start as each does in a process of its own.
    ::testing::UnitTest::GetInstance()->listeners().Append(
        new zt::test::CaseIsolation(home.path()));
    const int result = RUN_ALL_TESTS();
    // A case may end with a picture still decoding: the process then ends without waiting for it
    // (and so without the temporary home's own clean-up, done here first).
    app.reset();
    home.remove();
    return platform::dispatch::leave(result);
}
