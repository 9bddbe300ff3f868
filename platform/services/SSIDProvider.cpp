#include "platform/services/SSIDProvider.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include "platform/foundation/Config.h"

namespace platform {
namespace {

// nmcli's terse mode separates fields with ':' and escapes ':' and '\' inside a value.
QStringList splitTerseLine(const QString& line) {
    QStringList fields;
    QString current;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line.at(i);
        if (c == u'\\' && i + 1 < line.size()) {
            current += line.at(++i);
        } else if (c == u':') {
            fields << current;
            current.clear();
        } else {
            current += c;
        }
    }
    fields << current;
    return fields;
}

class LocalSSIDProvider final : public SSIDProvider {
public:
    explicit LocalSSIDProvider(QString nmcli) : nmcli_(std::move(nmcli)) {}

    QVariantMap currentNetworkInfo() override {
        QVariantMap info = fromNetworkManager();
        if (!info.isEmpty()) return info;
        // Machines without NetworkManager (containers, a desktop on a cable) name the campus
        // network they stand for in the configuration.
        const QString configured = Config::shared().string("wifi/ssid");
        if (!configured.isEmpty()) info.insert("SSID", configured);
        return info;
    }

private:
    QVariantMap fromNetworkManager() const {
        const QString program = QFileInfo(nmcli_).isAbsolute()
                                    ? (QFileInfo(nmcli_).isExecutable() ? nmcli_ : QString())
                                    : QStandardPaths::findExecutable(nmcli_);
        if (program.isEmpty()) return {};
        QProcess p;
        // "yes" is only "yes" in the C locale.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("LC_ALL", "C");
        p.setProcessEnvironment(env);
        // The list as it stands: asked for one older than its scan interval, nmcli would scan
        // first, which takes seconds.
        p.start(program, {"-t", "-f", "ACTIVE,SSID,BSSID", "dev", "wifi", "list", "--rescan", "no"},
                QIODevice::ReadOnly);
        // A hung NetworkManager must not freeze the page that asks.
        if (!p.waitForFinished(1500)) {
            p.kill();
            p.waitForFinished(200);
            return {};
        }
        if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) return {};
        const QStringList lines =
            QString::fromUtf8(p.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
        for (const QString& line : lines) {
            const QStringList f = splitTerseLine(line);
            if (f.size() < 2 || f.at(0) != "yes" || f.at(1).isEmpty()) continue;
            QVariantMap info{{"SSID", f.at(1)}};
            if (f.size() > 2 && !f.at(2).isEmpty()) info.insert("BSSID", f.at(2));
            return info;
        }
        return {};
    }

    QString nmcli_;
};

}  // namespace

std::unique_ptr<SSIDProvider> SSIDProvider::makeLocal(const QString& nmcliProgram) {
    return std::make_unique<LocalSSIDProvider>(nmcliProgram);
}

}  // namespace platform
