/*
 * A local analytics client that writes each report as one tab-separated line, led by a UTC
 * timestamp with milliseconds, appended to a log file. Calls with an empty page name or event id
 * write nothing. append cleans every field, joins the fields and writes under a mutex, opening the
 * file anew for each line. The factory passes the path through; an empty path means analytics.log
 * in the data folder.
 */
#include "platform/services/Analytics.h"

#include <QFile>
#include <QMutex>
#include <QMutexLocker>

#include "platform/foundation/Clock.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Paths.h"

namespace platform {
namespace {

// One report, one line: names come from our own screens, but a tab or line break in one must
// not split or forge a line.
QString field(const QString& text) {
    // Every control character, tab and line feed included, becomes one space, so the length is
    // kept and a name like "a<tab>b" is written as "a b".
    QString out = text;
    for (QChar& c : out)
        if (c.category() == QChar::Other_Control || c == QChar::LineSeparator ||
            c == QChar::ParagraphSeparator)
            c = u' ';
    return out;
}

class LocalAnalytics final : public Analytics {
public:
    explicit LocalAnalytics(QString path) : path_(std::move(path)) {}

    void startWithAppKey(const QString& appKey, const AnalyticsOptions& o) override {
        append({"start", masked(appKey), o.appVersion, QString::number(o.reportPolicy), o.channelID,
                o.crashReporting ? "crash=on" : "crash=off",
                o.encryption ? "encryption=on" : "encryption=off",
                o.backgroundTask ? "background=on" : "background=off"});
    }
    void beginLogPageView(const QString& pageName) override {
        if (!pageName.isEmpty()) append({"page_begin", pageName});
    }
    void endLogPageView(const QString& pageName) override {
        if (!pageName.isEmpty()) append({"page_end", pageName});
    }
    void event(const QString& eventID) override {
        if (!eventID.isEmpty()) append({"event", eventID});
    }

private:
    void append(const QStringList& fields) {
        QStringList parts{Clock::current().now().toUTC().toString(Qt::ISODateWithMs)};
        for (const QString& f : fields) parts << field(f);
        const QByteArray line = parts.join(u'\t').toUtf8() + '\n';

        // The mutex covers resolving the path, opening and writing, so lines from different
        // threads do not interleave.
        QMutexLocker lock(&mutex_);
        const QString path = path_.isEmpty() ? paths::dataDir() + "/analytics.log" : path_;
        QFile file(path);
        const auto ownerOnly = QFile::ReadOwner | QFile::WriteOwner;
        // Owner-only rights apply when open creates the file; on failure the report is logged and
        // dropped.
        if (!file.open(QIODevice::WriteOnly | QIODevice::Append, ownerOnly)) {
            log("analytics: cannot write " + path + ": " + file.errorString());
            return;
        }
        // A file left from elsewhere with wider rights is narrowed before it grows.
        const auto others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                            QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
        if (file.permissions() & others) file.setPermissions(ownerOnly);
        file.write(line);
    }

    QString path_;
    QMutex mutex_;
};

}  // namespace

std::unique_ptr<Analytics> Analytics::makeLocal(const QString& logPath) {
    return std::make_unique<LocalAnalytics>(logPath);
}

}  // namespace platform
