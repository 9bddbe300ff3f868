#include "tests/support/CaseIsolation.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QNetworkCookie>
#include <QPointer>
#include <QTimer>

#include "core/Constant.h"
#include "core/ZTScopes.h"
#include "core/cache/ZTSQLitManager.h"
#include "core/cache/ZTSQLiteTool.h"
#include "core/ui/ZTAlbumPicker.h"
#include "platform/foundation/Config.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/image/ImageCache.h"
#include "platform/net/DataTask.h"
#include "platform/net/HTTPCookieStorage.h"
#include "platform/net/ReachabilityMonitor.h"
#include "platform/services/LocalPaymentClient.h"
#include "platform/ui/screens/Application.h"
#include "platform/ui/screens/KeyboardFrame.h"
#include "platform/ui/screens/NavigationBar.h"
#include "platform/ui/screens/ProgressHUD.h"
#include "platform/ui/screens/Window.h"
#include "platform/ui/web/WebView.h"
#include "tests/support/TestEnv.h"

namespace zt::test {
namespace {

int g_started = 0;

// Requests and picture loads of an ended case fail quickly once its servers are gone.
constexpr int kDrainMs = 5000;

// The application's work still going when a case ends: requests on their way end here, with
// the case's screens gone, and not in the next case (an answer bound to the application, the
// portal's sign-in, sets the WiFi flags). What the application bound to itself goes as it goes
// when the application quits: a verification-code count (a plain object under the application,
// which would tick on and record its count) and the real clock's pending delays (timers under
// the application).
void endWorkLeftBehind() {
    waitFor(
        [] {
            return platform::DataTask::unfinishedCount() == 0 &&
                   platform::ImageCache::shared().loadingCount() == 0;
        },
        kDrainMs);
    QList<QPointer<QObject>> bound;
    for (QObject* child : QCoreApplication::instance()->children()) {
        const QMetaObject* type = child->metaObject();
        if (type == &QObject::staticMetaObject || type == &QTimer::staticMetaObject)
            bound.append(child);
    }
    for (const QPointer<QObject>& object : bound) delete object.data();
    spin();
}

// The reply cache is opened once per process, at its first use; a case after that ends with
// the tables as a new file has them (made as the cache opens), empty.
void emptyReplyCache() {
    platform::DatabaseQueue* queue = ZTSQLitManager::sharemanager().queue();
    if (!queue) return;
    QFile schema(QStringLiteral(":/sql/kovari.sql"));
    if (!schema.open(QIODevice::ReadOnly)) return;
    const QString script = QString::fromUtf8(schema.readAll());
    queue->inTransaction([&](platform::Database& db, bool& rollback) {
        for (const ZTSQLitManager::Table& table : ZTSQLitManager::cacheTables()) {
            if (!db.executeStatements(
                    QStringLiteral("DROP TABLE IF EXISTS \"%1\";").arg(table.name)))
                rollback = true;
        }
        if (!rollback && !db.executeStatements(script)) rollback = true;
    });
}

void forgetCookies() {
    auto& store = platform::HTTPCookieStorage::shared();
    for (QNetworkCookie cookie : store.cookies()) {
        cookie.setExpirationDate(QDateTime::fromSecsSinceEpoch(0));
        store.setCookie(cookie);  // an expired cookie removes the stored one
    }
}

}  // namespace

CaseIsolation::CaseIsolation(const QString& root) : root_(root) {}

void CaseIsolation::OnTestStart(const ::testing::TestInfo&) {
    ++g_started;
    useHome(QStringLiteral("%1/case-%2").arg(root_).arg(g_started));
}

void CaseIsolation::OnTestEnd(const ::testing::TestInfo&) {
    platform::setLogFile(QString());
    endWorkLeftBehind();

    // The cache file lies in the home of the case that opened it.
    if (!cacheOpened_) cacheOpened_ = QFile::exists(platform::paths::dataDir() + "/my.db");
    if (cacheOpened_) emptyReplyCache();

    platform::UserDefaults::resetStandard();
    platform::Config::shared().clear();
    Constant::setGlobalAccount(nullptr);  // ends the account scope
    // A sign-out would end the session scope; a case that signed in ends it here, so what it
    // bound to the session (a queued like, a profile save) does nothing in the next case.
    ZTScopes::sessionForgotten();
    Constant::setGlobalContext(nullptr);
    Constant::setGlobalVersion(nullptr);
    Constant::setGlobalIsSchoolWIFIOnline(false);
    Constant::setGlobalIsUnicomWIFIOnline(false);
    Constant::resetGlobalStartCoutingDate();
    Constant::setKeyWindow(nullptr);
    forgetCookies();
    platform::WebView::setDomainHeaders(QString(), {});

    auto& monitor = platform::ReachabilityMonitor::shared();
    monitor.setForcedNotReachable(false);
    monitor.reset();
    ZTSQLiteTool::shareTool().setNetFlag(false);

    platform::Application::shared().reset();
    if (platform::ProgressHUD* hud = platform::ProgressHUD::sharedIfMade()) {
        hud->dismiss();
        hud->resetLook();
    }
    auto& payment = platform::LocalPaymentClient::instance();
    payment.setPayHandler({});
    payment.setResultURLHandler({});
    auto& pictures = platform::ImageCache::shared();
    pictures.setMemoryCostLimit(0);
    pictures.setDiskSizeLimit(0);
    pictures.clearMemory();
    platform::NavigationBar::appearance() = {};
    auto& keyboard = platform::KeyboardFrame::shared();
    const QSize screen = platform::Window::logicalScreenSize();
    const QRectF hidden(0, screen.height(), screen.width(), 0);
    if (keyboard.endFrame() != hidden) keyboard.post(hidden, 0);
    ZTAlbumPicker::resetMaximumFlag();
    spin();
}

int casesBefore() {
    return std::max(0, g_started - 1);
}

}  // namespace zt::test
