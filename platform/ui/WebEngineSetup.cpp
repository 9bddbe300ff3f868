#include "platform/ui/WebEngineSetup.h"

#include <QCoreApplication>
#include <QRegularExpression>

namespace platform::web {

void prepareBeforeApplication() {
    // The web engine shares the application's OpenGL contexts; the attribute must be set before
    // the application object is made. Under X this opens the GL driver at start (tens of ms and
    // of MB with a software rasterizer). Leaving GL out of the window system and drawing pages
    // in software (QT_XCB_GL_INTEGRATION=none, QT_QUICK_BACKEND=software) would spare that, but
    // Qt WebEngine 6.4 then finds no graphics back end and gets no default profile: the first
    // web view crashes, offscreen and under Xvfb alike. So the start keeps paying for GL.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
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
