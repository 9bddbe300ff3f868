#include "platform/ui/WebEngineSetup.h"

#include <QCoreApplication>
#include <QRegularExpression>

namespace platform::web {

void prepareBeforeApplication() {
    // A web engine started after the application object exists needs the application's OpenGL
    // contexts shared, and that attribute alone makes Qt open the GL driver while the
    // application object is built: under X with a software rasterizer (a virtual display, a
    // machine without a GPU) about 45-85 ms and 50-60 MB before the first screen, for pages the
    // user may never open. So the window system's GL is left out and the engine composes its
    // pages in software: the first screen pays nothing, and a page still draws correctly. The
    // price: on a machine with a real GPU a heavy page (video, WebGL) scrolls less smoothly than
    // it would with GL; the pages here are forms and articles, so the start wins. Either
    // variable set in the environment is kept, so GL can still be asked for.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    if (!qEnvironmentVariableIsSet("QT_XCB_GL_INTEGRATION"))
        qputenv("QT_XCB_GL_INTEGRATION", "none");
    if (!qEnvironmentVariableIsSet("QT_QUICK_BACKEND")) qputenv("QT_QUICK_BACKEND", "software");
}

void mapDomainToAddress(const QString& domainIn, const QString& address) {
    QString domain = domainIn.trimmed();
    while (domain.startsWith('.')) domain.remove(0, 1);
    static const QRegularExpression safe(QStringLiteral("^[A-Za-z0-9.-]+$"));
    if (domain.isEmpty() || !safe.match(domain).hasMatch() || !safe.match(address).hasMatch())
        return;
    const QString rules = QStringLiteral("MAP *.%1 %2, MAP %1 %2").arg(domain, address);
    QString flags = qEnvironmentVariable("QTWEBENGINE_CHROMIUM_FLAGS");
    static const QRegularExpression existing(QStringLiteral("--host-resolver-rules=\"([^\"]*)\""));
    const auto m = existing.match(flags);
    if (m.hasMatch()) {
        if (m.captured(1).contains(rules)) return;
        flags.replace(m.capturedStart(1), m.capturedLength(1), m.captured(1) + ", " + rules);
    } else {
        flags = (flags.isEmpty() ? QString() : flags + ' ') +
                QStringLiteral("--host-resolver-rules=\"%1\"").arg(rules);
    }
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags.toUtf8());
}

}  // namespace platform::web
