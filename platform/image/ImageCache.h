#pragma once

#include <QCache>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QSize>
#include <QUrl>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>

#include "platform/foundation/Error.h"
#include "platform/image/Image.h"

namespace platform {

// The image loading cache: pictures by URL, from memory, then from the disk cache, then from the
// network. Only http and https addresses are loaded; any other address (file:, data:, a bare
// path...) fails at once without being read. Main thread only; the requests go out through the
// application's HTTP client (platform/net), and the reading and decoding of pictures runs on the
// few threads of dispatch::decoding, so the main thread only hands the work out and takes the
// pictures in.
//
// A picture is decoded for the size it is shown at: `shownSize` in points, times the screen's
// pixel ratio, aspect kept, just large enough to cover it (a zero width or height leaves that
// side free: fitted to the other one) and never larger than the picture itself; an empty size
// asks for the full resolution. Memory keeps each decoding by address and size, costed in
// bytes; the disk keeps the bytes as the server sent them, one file per address.
//
// Pictures are read as pictures from the network are (platform/image/PictureReader.h): JPEG, PNG
// or GIF by their content, within ceilings of pixels, memory and work measured from the header.
// Anything else is a failed download (-1016), kept neither in memory nor on disk; its address is
// remembered (kRefusedAddresses of them, for the process or until clearMemory), and fails at once
// when it is asked for again, neither fetched nor measured again.
class ImageCache : public QObject {
    Q_OBJECT
public:
    using Completion = std::function<void(const Image& image, const std::optional<Error>& error)>;
    using DataCompletion =
        std::function<void(const QByteArray& data, const std::optional<Error>& error)>;

    static ImageCache& shared();
    ~ImageCache() override;

    static bool isLoadable(const QUrl& url);

    // Memory limit in bytes of decoded pictures; 0 restores the default (kDefaultMemoryBytes:
    // a few screens of feed thumbnails at a pixel ratio of 2).
    static constexpr qint64 kDefaultMemoryBytes = 24 * 1024 * 1024;
    void setMemoryCostLimit(qint64 cost);
    qint64 memoryCostLimit() const { return memoryLimit_; }
    // Disk limit in bytes; 0 means no limit (the default). Oldest files go first.
    void setDiskSizeLimit(qint64 bytes);
    qint64 diskSizeLimit() const { return diskLimit_; }
    void clearMemory();
    void clearDisk();
    // Drops the pictures on their way (a sign-out: the screens that asked for them are gone): the
    // decodings still queued are not done, and nobody waiting for them is called.
    void dropPending();
    static constexpr qsizetype kRefusedAddresses = 1024;
    static QString diskFolder();
    qint64 diskSize() const;

    // The picture for url decoded for shownSize when it is in memory.
    std::optional<Image> imageFromMemory(const QUrl& url, const QSizeF& shownSize = {}) const;
    // The largest decoding of url in memory, whatever it was decoded for: something to show
    // while a larger one loads.
    std::optional<Image> largestImageFromMemory(const QUrl& url) const;
    // Loads the picture. A picture in memory is handed over at once (before load returns);
    // otherwise `done` runs later on the main thread, unless `context` is gone by then.
    void load(const QUrl& url, const QObject* context, Completion done) {
        load(url, QSizeF(), context, std::move(done));
    }
    void load(const QUrl& url, const QSizeF& shownSize, const QObject* context, Completion done);
    // The picture's bytes as the server sent them (from the disk, else the network); `done` runs
    // later on the main thread, unless `context` is gone by then.
    void loadData(const QUrl& url, const QObject* context, DataCompletion done);

    // A picture larger than the ceiling (kMaxDownloadBytes: several times a large phone photo),
    // or still arriving at the deadline (kDownloadDeadlineMs) after it was asked for, is a failed
    // download, as one past the idle time-out (15 s without a byte) is. Tests shorten them; 0
    // restores a default.
    static constexpr qint64 kMaxDownloadBytes = 64 * 1024 * 1024;
    static constexpr int kDownloadDeadlineMs = 120'000;
    void setDownloadLimits(qint64 maxBytes, int deadlineMs);

    // Requests that went out to the network since start (tests and diagnostics).
    int networkRequestCount() const { return networkRequests_; }
    // Pictures on their way from the disk or the network (tests and diagnostics).
    int loadingCount() const { return int(waiting_.size() + dataWaiting_.size()); }
    // Decodings the address index names (tests and diagnostics): no more than the pictures in
    // memory, give or take what left memory since the last sweep.
    qsizetype indexedDecodingCount() const { return indexed_; }

private:
    ImageCache();
    struct Waiter {
        QPointer<const QObject> context;
        bool bound;
        Completion done;
    };
    struct DataWaiter {
        QPointer<const QObject> context;
        bool bound;
        DataCompletion done;
    };
    // One decoding on its way: its address, the pixels it covers and who waits for it.
    struct Pending {
        QUrl url;
        QSize pixels;
        qreal scale = 1;
        QList<Waiter> waiters;
    };
    static QString keyFor(const QUrl& url);
    QString memoryKey(const QUrl& url, const QSize& pixels) const;
    // The disk file of an address (any thread: it makes the folder when missing).
    static QString pathFor(const QString& key);
    void readFromDisk(const QString& memKey);
    void needNetwork(const QUrl& url, const QString& memKey);
    void fetch(const QUrl& url);
    void arrived(const QString& key, const QByteArray& bytes);
    void failed(const QString& key, const Error& error);
    void finish(const QString& memKey, const Image& image, const std::optional<Error>& error);
    void finishData(const QString& key, const QByteArray& data, const std::optional<Error>& error);
    void storeInMemory(const QString& memKey, const QString& key, const Image& image);
    void sweepIndex();
    void trimDisk();
    void refuse(const QString& key);

    QCache<QString, Image> memory_;
    // Addresses whose bytes are no accepted picture, the oldest first.
    QSet<QString> refused_;
    QStringList refusedOrder_;
    // Bumped by dropPending: a decoding queued before it finds it changed and does nothing.
    std::shared_ptr<std::atomic<int>> generation_ = std::make_shared<std::atomic<int>>(0);
    // The memory keys of each address's decodings (some may have left memory since: the memory
    // drops pictures without a word, so the index is swept once it names twice as many).
    QHash<QString, QSet<QString>> decodings_;
    qsizetype indexed_ = 0;
    QHash<QString, Pending> waiting_;
    // Addresses on their way from the network, with the decodings that wait for them.
    QHash<QString, QStringList> fetching_;
    QHash<QString, QList<DataWaiter>> dataWaiting_;
    qint64 memoryLimit_;
    qint64 diskLimit_ = 0;
    qint64 maxDownloadBytes_ = kMaxDownloadBytes;
    int downloadDeadlineMs_ = kDownloadDeadlineMs;
    int networkRequests_ = 0;
};

}  // namespace platform
