#include "platform/foundation/UserDefaults.h"

#include <QFile>
#include <QSettings>

#include "platform/foundation/Paths.h"

namespace platform {
namespace {
std::unique_ptr<UserDefaults>& shared() {
    static std::unique_ptr<UserDefaults> instance;
    return instance;
}
}  // namespace

UserDefaults& UserDefaults::standard() {
    auto& s = shared();
    if (!s) s = std::make_unique<UserDefaults>(paths::configDir() + "/defaults.ini");
    return *s;
}

void UserDefaults::resetStandard() {
    shared().reset();
}

UserDefaults::UserDefaults(const QString& path)
    : settings_(std::make_unique<QSettings>(path, QSettings::IniFormat)) {}

UserDefaults::~UserDefaults() {
    synchronize();
}

QVariant UserDefaults::value(const QString& key) const {
    return settings_->value(key);
}

QString UserDefaults::string(const QString& key) const {
    QVariant v = settings_->value(key);
    return v.isValid() ? v.toString() : QString();
}

bool UserDefaults::contains(const QString& key) const {
    return settings_->contains(key);
}

void UserDefaults::setValue(const QString& key, const QVariant& value) {
    if (!value.isValid() || (value.typeId() == QMetaType::QString && value.toString().isNull())) {
        remove(key);
        return;
    }
    // The same value again changes nothing: the file is not written (and synced) for it, as
    // the session id would be at every start.
    if (settings_->value(key) == value) return;
    settings_->setValue(key, value);
}

void UserDefaults::remove(const QString& key) {
    if (settings_->contains(key)) settings_->remove(key);
}

void UserDefaults::synchronize() {
    settings_->sync();
    QFile::setPermissions(settings_->fileName(), QFile::ReadOwner | QFile::WriteOwner);
}

QString UserDefaults::filePath() const {
    return settings_->fileName();
}

}  // namespace platform
