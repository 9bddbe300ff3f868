#pragma once

#include <QMap>
#include <QString>
#include <QVariant>
#include <memory>
#include <mutex>

namespace platform {

// The phone's user defaults: a small persistent key-value store of the application, kept in an
// INI file in the user's configuration folder, readable by the owner only.
//
// Values are read from memory. A change reaches the file by itself, soon after, written on a
// thread of the store's own in the order the changes were made: the thread that makes it (the
// main thread, during a start) never waits for the disk. Any thread may use the store.
class UserDefaults {
public:
    static UserDefaults& standard();
    // Drops the shared instance so the next use re-reads the file (tests, a new home folder);
    // what was changed is written first.
    static void resetStandard();

    QVariant value(const QString& key) const;  // invalid QVariant when absent
    QString string(const QString& key) const;  // null QString when absent
    bool contains(const QString& key) const;
    void setValue(const QString& key, const QVariant& value);  // invalid value removes the key
    void remove(const QString& key);
    // Waits until every change made so far is in the file.
    void synchronize();
    QString filePath() const;

    explicit UserDefaults(const QString& path);
    // Writes what was changed before it goes.
    ~UserDefaults();

private:
    struct Writer;

    const QString path_;
    mutable std::mutex mutex_;
    QMap<QString, QVariant> values_;
    std::unique_ptr<Writer> writer_;
};

}  // namespace platform
