#include "platform/foundation/UserDefaults.h"

#include <QFile>
#include <QSettings>
#include <condition_variable>
#include <thread>
#include <utility>
#include <vector>

#include "platform/foundation/Paths.h"

namespace platform {
namespace {
std::unique_ptr<UserDefaults>& shared() {
    static std::unique_ptr<UserDefaults> instance;
    return instance;
}
}  // namespace

// The thread that writes the changes into the file, in order, each batch synced to the disk
// (QSettings writes a new file and renames it over the old one). It starts with the first change
// and ends with the store, once everything asked has been written.
struct UserDefaults::Writer {
    const QString path;
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<std::pair<QString, QVariant>> changes;  // not written yet, oldest first
    quint64 asked = 0;
    quint64 written = 0;
    bool stopping = false;
    std::thread thread;

    explicit Writer(QString p) : path(std::move(p)) {}

    ~Writer() {
        {
            std::lock_guard lock(mutex);
            stopping = true;
        }
        changed.notify_all();
        if (thread.joinable()) thread.join();
    }

    void add(const QString& key, const QVariant& value) {
        {
            std::lock_guard lock(mutex);
            changes.emplace_back(key, value);
            ++asked;
            if (!thread.joinable()) thread = std::thread([this] { run(); });
        }
        changed.notify_all();
    }

    void waitForAll() {
        std::unique_lock lock(mutex);
        changed.wait(lock, [this] { return written == asked; });
    }

    void run() {
        std::unique_lock lock(mutex);
        for (;;) {
            changed.wait(lock, [this] { return stopping || !changes.empty(); });
            if (changes.empty()) return;
            const auto batch = std::exchange(changes, {});
            const quint64 upTo = asked;
            lock.unlock();
            write(batch);
            lock.lock();
            written = upTo;
            changed.notify_all();
        }
    }

    // A QSettings of this thread alone, made for the batch: the file's other keys, and what
    // another program changed in it meanwhile, stay as they are.
    void write(const std::vector<std::pair<QString, QVariant>>& batch) const {
        {
            QSettings settings(path, QSettings::IniFormat);
            for (const auto& [key, value] : batch) {
                if (value.isValid())
                    settings.setValue(key, value);
                else
                    settings.remove(key);
            }
            settings.sync();
        }
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    }
};

UserDefaults& UserDefaults::standard() {
    auto& s = shared();
    if (!s) s = std::make_unique<UserDefaults>(paths::configDir() + "/defaults.ini");
    return *s;
}

void UserDefaults::resetStandard() {
    shared().reset();
}

UserDefaults::UserDefaults(const QString& path) : path_(path), writer_(new Writer(path)) {
    // Read once; this QSettings changes nothing, so it writes nothing as it goes.
    const QSettings file(path, QSettings::IniFormat);
    for (const QString& key : file.allKeys()) values_.insert(key, file.value(key));
}

UserDefaults::~UserDefaults() = default;

QVariant UserDefaults::value(const QString& key) const {
    std::lock_guard lock(mutex_);
    return values_.value(key);
}

QString UserDefaults::string(const QString& key) const {
    const QVariant v = value(key);
    return v.isValid() ? v.toString() : QString();
}

bool UserDefaults::contains(const QString& key) const {
    std::lock_guard lock(mutex_);
    return values_.contains(key);
}

void UserDefaults::setValue(const QString& key, const QVariant& value) {
    if (!value.isValid() || (value.typeId() == QMetaType::QString && value.toString().isNull())) {
        remove(key);
        return;
    }
    std::lock_guard lock(mutex_);
    // The same value again changes nothing: the file is not written (and synced) for it, as
    // the session id would be at every start.
    const auto it = values_.constFind(key);
    if (it != values_.constEnd() && *it == value) return;
    values_.insert(key, value);
    // Handed over under the lock, so the writer gets the changes in the order they were made.
    writer_->add(key, value);
}

void UserDefaults::remove(const QString& key) {
    std::lock_guard lock(mutex_);
    if (values_.remove(key) > 0) writer_->add(key, QVariant());
}

void UserDefaults::synchronize() {
    writer_->waitForAll();
}

QString UserDefaults::filePath() const {
    return path_;
}

}  // namespace platform
