/*
 * Loads images by URL through three tiers. A memory QCache is costed in pixels. On disk, each
 * entry is a file named by the MD5 of the URL key. The network is the last resort. load serves
 * memory hits synchronously. Otherwise it queues the completion under the key, and only the first
 * request for a key reads the disk in the background and then fetches if needed. finish stores the
 * result in memory and calls every waiter whose context still exists. A successful download is
 * written to disk before finish, and then the disk is trimmed to its limit.
 */
#include "platform/ui/ImageCache.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <algorithm>

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Paths.h"

namespace platform {
namespace {
constexpr qint64 kDefaultMemoryCost = 40'000'000;
constexpr int kTimeoutMs = 15'000;
// The phone platform's code for content that could not be decoded.
constexpr qint64 kCannotDecodeContentData = -1016;

struct Decoded {
    QImage image;
    QByteArray bytes;
};

Error urlError(qint64 code, const QString& what) {
    return Error(kURLErrorDomain, code, {{QStringLiteral("NSLocalizedDescription"), what}});
}
}  // namespace

ImageCache& ImageCache::shared() {
    // Allocated on first call and never freed here.
    static ImageCache* cache = new ImageCache();
    return *cache;
}

ImageCache::ImageCache()
    : network_(new QNetworkAccessManager(this)), memoryLimit_(kDefaultMemoryCost) {
    memory_.setMaxCost(kDefaultMemoryCost);
    // Follows redirects except those that drop from https to http.
    network_->setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
}

ImageCache::~ImageCache() = default;

bool ImageCache::isLoadable(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == "http" || scheme == "https") && !url.host().isEmpty();
}

void ImageCache::setMemoryCostLimit(qint64 cost) {
    // Zero or a negative value restores the default rather than disabling the cache.
    memoryLimit_ = cost > 0 ? cost : kDefaultMemoryCost;
    memory_.setMaxCost(qsizetype(memoryLimit_));
}

void ImageCache::setDiskSizeLimit(qint64 bytes) {
    // A negative value becomes 0, meaning no limit. A positive value trims the disk at once.
    diskLimit_ = std::max<qint64>(0, bytes);
    trimDisk();
}

void ImageCache::clearMemory() {
    memory_.clear();
}

QString ImageCache::diskFolder() const {
    return paths::ensurePrivateDir(paths::cacheDir() + "/images");
}

void ImageCache::clearDisk() {
    QDir dir(diskFolder());
    for (const QString& f : dir.entryList(QDir::Files)) dir.remove(f);
}

qint64 ImageCache::diskSize() const {
    qint64 total = 0;
    for (const QFileInfo& fi : QDir(diskFolder()).entryInfoList(QDir::Files)) total += fi.size();
    return total;
}

// The fully encoded string serves as the key for the memory cache, the waiting list and the disk
// file name alike.
QString ImageCache::keyFor(const QUrl& url) {
    return url.toString(QUrl::FullyEncoded);
}

QString ImageCache::pathFor(const QString& key) const {
    // The hex digest gives a fixed 32-character file name whatever characters the URL holds.
    return diskFolder() + "/" +
           QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Md5).toHex();
}

std::optional<Image> ImageCache::imageFromMemory(const QUrl& url) const {
    if (const Image* image = memory_.object(keyFor(url))) return *image;
    return std::nullopt;
}

void ImageCache::storeInMemory(const QString& key, const Image& image) {
    // Example: a 1000x800 picture costs 800,000 of the default 40,000,000.
    const qint64 cost = qint64(image.pixmap().width()) * image.pixmap().height();
    // A picture larger than the whole limit is not kept (QCache would refuse it anyway).
    if (cost <= memoryLimit_)
        memory_.insert(key, new Image(image), qsizetype(std::max<qint64>(1, cost)));
}

void ImageCache::load(const QUrl& url, const QObject* context, Completion done) {
    if (!isLoadable(url)) {
        // The failure is posted to the main loop instead of being called here, so an unsupported
        // address behaves like any other non-memory load and completes after load returns. bound
        // separates "no context given", where the completion always runs, from "context
        // destroyed", where it is skipped.
        const Error e = urlError(URLError::UnsupportedURL, QStringLiteral("unsupported URL"));
        QPointer<const QObject> guard(context);
        const bool bound = context != nullptr;
        dispatch::main([guard, bound, done = std::move(done), e] {
            if ((bound && !guard) || !done) return;
            done(Image(), e);
        });
        return;
    }
    const QString key = keyFor(url);
    if (const Image* image = memory_.object(key)) {
        if (done) done(*image, std::nullopt);
        return;
    }
    auto& list = waiting_[key];
    list.append({QPointer<const QObject>(context), context != nullptr, std::move(done)});
    // Later requests for the same key only join the list and are answered by the first request's
    // finish.
    if (list.size() > 1) return;  // already on its way

    // The disk first, off the main thread; the network when it has nothing.
    const QString path = pathFor(key);
    dispatch::backgroundThenMain<QImage>(
        this,
        [path]() {
            QFile f(path);
            if (!f.open(QIODevice::ReadOnly)) return QImage();
            return QImage::fromData(f.readAll());
        },
        [this, url, key](QImage image) {
            if (!image.isNull()) {
                finish(key, Image(image), std::nullopt);
            } else {
                // An unreadable or missing disk file falls through to the network.
                fetch(url, key);
            }
        });
}

void ImageCache::fetch(const QUrl& url, const QString& key) {
    QNetworkRequest request(url);
    request.setTransferTimeout(kTimeoutMs);
    // The count rises for every request sent, whatever its outcome.
    ++networkRequests_;
    QNetworkReply* reply = network_->get(request);
    connect(reply, &QNetworkReply::finished, this, [this, reply, key]() {
        // deleteLater is used because the reply is still emitting finished and must not be deleted
        // inside its own signal.
        reply->deleteLater();
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        // A missing status attribute reads as 0 and fails the 2xx range check as well.
        if (reply->error() != QNetworkReply::NoError || status < 200 || status > 299) {
            const qint64 code = reply->error() == QNetworkReply::OperationCanceledError ||
                                        reply->error() == QNetworkReply::TimeoutError
                                    ? URLError::TimedOut
                                    : URLError::BadServerResponse;
            finish(key, Image(), urlError(code, reply->errorString()));
            return;
        }
        const QByteArray bytes = reply->readAll();
        const QString path = pathFor(key);
        dispatch::backgroundThenMain<Decoded>(
            this,
            [bytes]() {
                // Decoding runs off the main thread. The original bytes are kept so the disk copy
                // is the server's file, not a re-encoding.
                return Decoded{QImage::fromData(bytes), bytes};
            },
            [this, key, path](Decoded d) {
                if (d.image.isNull()) {
                    finish(key, Image(), urlError(kCannotDecodeContentData, "not an image"));
                    return;
                }
                // A failed disk write is only logged, and the decoded picture is still delivered.
                if (!paths::writeFileAtomically(path, d.bytes))
                    log("ImageCache: cannot write " + path);
                trimDisk();
                finish(key, Image(d.image), std::nullopt);
            });
    });
}

void ImageCache::finish(const QString& key, const Image& image, const std::optional<Error>& error) {
    // The picture is stored before the callbacks run, so a completion that calls imageFromMemory
    // finds it, unless it is over the cost limit.
    if (!image.isNull()) storeInMemory(key, image);
    // The list is taken out before any callback runs, so a completion that loads the same failed
    // URL again starts a new request instead of joining a finished one.
    const QList<Waiter> waiters = waiting_.take(key);
    for (const Waiter& w : waiters) {
        // A waiter bound to a context that has been destroyed is skipped.
        if (w.bound && !w.context) continue;
        if (w.done) w.done(image, error);
    }
}

void ImageCache::trimDisk() {
    // A limit of 0 disables trimming.
    if (diskLimit_ <= 0) return;
    QFileInfoList files = QDir(diskFolder()).entryInfoList(QDir::Files);
    qint64 total = 0;
    for (const QFileInfo& fi : files) total += fi.size();
    if (total <= diskLimit_) return;
    std::sort(files.begin(), files.end(), [](const QFileInfo& a, const QFileInfo& b) {
        return a.lastModified() < b.lastModified();
    });
    // Example: a limit of 100 with files of 60, 50 and 30 bytes, oldest first, totals 140.
    // Removing the 60-byte file leaves 80 and stops.
    for (const QFileInfo& fi : files) {
        if (total <= diskLimit_) break;
        total -= fi.size();
        QFile::remove(fi.absoluteFilePath());
    }
}

}  // namespace platform
