#pragma once

#include <QCache>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QUrl>
#include <functional>
#include <optional>

#include "platform/foundation/Error.h"
#include "platform/ui/Image.h"

class QNetworkAccessManager;

namespace platform {

// The image loading cache: pictures by URL, from memory, then from the disk cache, then from the
// network. Only http and https addresses are loaded; any other address (file:, data:, a bare
// path...) fails at once without being read. Main thread only.
class ImageCache : public QObject {
    Q_OBJECT
public:
    using Completion = std::function<void(const Image& image, const std::optional<Error>& error)>;

    static ImageCache& shared();
    ~ImageCache() override;

    static bool isLoadable(const QUrl& url);

    // Memory limit in the cache's cost units (pixels of the decoded pictures); 0 restores the
    // default of 40,000,000.
    void setMemoryCostLimit(qint64 cost);
    qint64 memoryCostLimit() const { return memoryLimit_; }
    // Disk limit in bytes; 0 means no limit (the default). Oldest files go first.
    void setDiskSizeLimit(qint64 bytes);
    qint64 diskSizeLimit() const { return diskLimit_; }
    void clearMemory();
    void clearDisk();
    QString diskFolder() const;
    qint64 diskSize() const;

    // The picture for url when it is in memory.
    std::optional<Image> imageFromMemory(const QUrl& url) const;
    // Loads the picture. A picture in memory is handed over at once (before load returns);
    // otherwise `done` runs later on the main thread, unless `context` is gone by then.
    void load(const QUrl& url, const QObject* context, Completion done);

    // Requests that went out to the network since start (tests and diagnostics).
    int networkRequestCount() const { return networkRequests_; }
    // Pictures on their way from the disk or the network (tests and diagnostics).
    int loadingCount() const { return int(waiting_.size()); }

private:
    ImageCache();
    struct Waiter {
        QPointer<const QObject> context;
        bool bound;
        Completion done;
    };
    static QString keyFor(const QUrl& url);
    QString pathFor(const QString& key) const;
    void fetch(const QUrl& url, const QString& key);
    void finish(const QString& key, const Image& image, const std::optional<Error>& error);
    void storeInMemory(const QString& key, const Image& image);
    void trimDisk();

    QNetworkAccessManager* network_;
    QCache<QString, Image> memory_;
    QHash<QString, QList<Waiter>> waiting_;
    qint64 memoryLimit_;
    qint64 diskLimit_ = 0;
    int networkRequests_ = 0;
};

}  // namespace platform
