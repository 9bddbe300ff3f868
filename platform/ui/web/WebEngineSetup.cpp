#include "platform/ui/web/WebEngineSetup.h"

#include <QCoreApplication>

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
    // On Linux the engine keeps a page's content off the accessibility bus unless asked: a screen
    // reader would hear nothing of an article or the payment page. The engine builds the page's
    // accessible tree only while an assistive tool is listening, so this costs nothing otherwise.
    if (!qEnvironmentVariableIsSet("QTWEBENGINE_ENABLE_LINUX_ACCESSIBILITY"))
        qputenv("QTWEBENGINE_ENABLE_LINUX_ACCESSIBILITY", "1");
}

namespace {

// Letters, digits, dots and hyphens only: nothing that could end the rule or add another.
bool isPlainHostName(const QString& text) {
    if (text.isEmpty()) return false;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        const bool plain = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') ||
                           (u >= '0' && u <= '9') || u == '.' || u == '-';
        if (!plain) return false;
    }
    return true;
}

}  // namespace

void mapDomainToAddress(const QString& domainIn, const QString& address) {
    QString domain = domainIn.trimmed();
    while (domain.startsWith('.')) domain.remove(0, 1);
    if (!isPlainHostName(domain) || !isPlainHostName(address)) return;
    const QString rules = QStringLiteral("MAP *.%1 %2, MAP %1 %2").arg(domain, address);
    QString flags = qEnvironmentVariable("QTWEBENGINE_CHROMIUM_FLAGS");
    // The rules already given, between the quotes of the first --host-resolver-rules="...".
    static const QLatin1String kRulesFlag("--host-resolver-rules=\"");
    const qsizetype flag = flags.indexOf(kRulesFlag);
    const qsizetype open = flag < 0 ? -1 : flag + kRulesFlag.size();
    const qsizetype close = open < 0 ? -1 : flags.indexOf('"', open);
    if (close >= 0) {
        const QString given = flags.mid(open, close - open);
        if (given.contains(rules)) return;
        flags.insert(close, ", " + rules);
    } else {
        flags = (flags.isEmpty() ? QString() : flags + ' ') +
                QStringLiteral("--host-resolver-rules=\"%1\"").arg(rules);
    }
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags.toUtf8());
}

}  // namespace platform::web
