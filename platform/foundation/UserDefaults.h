#pragma once

#include <QString>
#include <QVariant>
#include <memory>

class QSettings;

namespace platform {

// The phone's user defaults: a small persistent key-value store of the application, kept in an
// INI file in the user's configuration folder, readable by the owner only.
class UserDefaults {
public:
    static UserDefaults& standard();
    // Drops the shared instance so the next use re-reads the file (tests, a new home folder).
    static void resetStandard();

    QVariant value(const QString& key) const;  // invalid QVariant when absent
    QString string(const QString& key) const;  // null QString when absent
    bool contains(const QString& key) const;
    void setValue(const QString& key, const QVariant& value);  // invalid value removes the key
    void remove(const QString& key);
    // Writes pending changes to disk now.
    void synchronize();
    QString filePath() const;

    explicit UserDefaults(const QString& path);
    ~UserDefaults();

private:
    std::unique_ptr<QSettings> settings_;
};

}  // namespace platform
