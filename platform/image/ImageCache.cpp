#include "platform/image/ImageCache.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QTemporaryFile>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Paths.h"
#include "platform/image/PictureReader.h"
#include "platform/net/HTTPSessionManager.h"

namespace platform {
namespace {
constexpr int kTimeoutMs = 15'000;
// The phone platform's code for content that could not be decoded.
constexpr qint64 kCannotDecodeContentData = -1016;

Error urlError(qint64 code, const QString& what) {
    return Error(kURLErrorDomain, code, {{QStringLiteral("NSLocalizedDescription"), what}});
}

Error notAnImage() {
    return urlError(kCannotDecodeContentData, QStringLiteral("not an image"));
}

qreal pixelRatio() {
    return qGuiApp ? std::max<qreal>(1.0, qGuiApp->devicePixelRatio()) : 1.0;
}

bool wantsFullSize(const QSize& pixels) {
    return pixels.width() <= 0 && pixels.height() <= 0;
}

// The smallest size of `original`'s shape that covers `pixels` (a side of 0 is free).
QSize covering(const QSize& original, const QSize& pixels) {
    if (pixels.height() <= 0)
        return QSize(pixels.width(),
                     int(std::ceil(qreal(original.height()) * pixels.width() / original.width())));
    if (pixels.width() <= 0)
        return QSize(int(std::ceil(qreal(original.width()) * pixels.height() / original.height())),
                     pixels.height());
    return original.scaled(pixels, Qt::KeepAspectRatioByExpanding);
}

// Decodes at the size that covers `pixels`: the reader scales while it decodes (JPEG decodes
// at a fraction of its size at once), so a phone photo for a thumbnail never exists in full. A
// photo stored on its side comes turned, as the camera recorded it.
QImage decode(const picture::Picture& picture, const QSize& pixels) {
    const QSize original = picture.size();
    if (!wantsFullSize(pixels) && !original.isEmpty()) {
        const QSize target = covering(original, pixels).expandedTo(QSize(1, 1));
        if (target.width() < original.width() && target.height() < original.height())
            return picture.read(target);
    }
    return picture.read();
}

QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The disk file as a picture. A file that is not an accepted one (left by an older build, which
// kept whatever the reader knew) is removed unread, and the address is asked for again.
picture::Picture readPictureFile(const QString& path) {
    picture::Picture picture(readFile(path));
    if (!picture.isAccepted() && !picture.bytes().isEmpty()) QFile::remove(path);
    return picture;
}

// The name a body waiting on disk for a decoding thread starts with.
const QString kArriving = QStringLiteral("arriving-");

// A body waiting on disk for a decoding thread: its file goes with the last holder of the work,
// unless it was kept as the cache's file.
struct WaitingBody {
    QString path;
    qint64 size = 0;
    bool kept = false;
    WaitingBody(QString at, qint64 bytes) : path(std::move(at)), size(bytes) {}
    WaitingBody(const WaitingBody&) = delete;
    WaitingBody& operator=(const WaitingBody&) = delete;
    ~WaitingBody() {
        if (!kept) QFile::remove(path);
    }
    // The body written beside the cache's files; null when it cannot be.
    static std::shared_ptr<WaitingBody> write(const QString& folder, const QByteArray& bytes) {
        QTemporaryFile file(folder + "/" + kArriving + "XXXXXX");
        file.setAutoRemove(false);
        if (!file.open()) return nullptr;
        auto body = std::make_shared<WaitingBody>(file.fileName(), bytes.size());
        return file.write(bytes) == bytes.size() && file.flush() ? body : nullptr;
    }
    // Makes it the cache's file at `path`, replacing any there at once.
    bool keepAs(const QString& path) {
        kept = std::rename(QFile::encodeName(this->path).constData(),
                           QFile::encodeName(path).constData()) == 0;
        return kept;
    }
};

}  // namespace

ImageCache& ImageCache::shared() {
    static ImageCache* cache = new ImageCache();
    return *cache;
}

ImageCache::ImageCache() : memoryLimit_(kDefaultMemoryBytes) {
    memory_.setMaxCost(kDefaultMemoryBytes);
}

ImageCache::~ImageCache() = default;

bool ImageCache::isLoadable(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == "http" || scheme == "https") && !url.host().isEmpty();
}

void ImageCache::setMemoryCostLimit(qint64 cost) {
    memoryLimit_ = cost > 0 ? cost : kDefaultMemoryBytes;
    memory_.setMaxCost(qsizetype(memoryLimit_));
}

void ImageCache::setDiskSizeLimit(qint64 bytes) {
    diskLimit_ = std::max<qint64>(0, bytes);
    trimDisk();
}

void ImageCache::clearMemory() {
    memory_.clear();
    decodings_.clear();
    indexed_ = 0;
    refused_.clear();
    refusedOrder_.clear();
}

void ImageCache::dropPending() {
    ++*generation_;
    waiting_.clear();
    fetching_.clear();
    dataWaiting_.clear();
}

void ImageCache::refuse(const QString& key) {
    if (refused_.contains(key)) return;
    refused_.insert(key);
    refusedOrder_.append(key);
    if (refusedOrder_.size() > kRefusedAddresses) refused_.remove(refusedOrder_.takeFirst());
}

QString ImageCache::diskFolder() {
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

QString ImageCache::keyFor(const QUrl& url) {
    return url.toString(QUrl::FullyEncoded);
}

QString ImageCache::memoryKey(const QUrl& url, const QSize& pixels) const {
    // The full picture keeps the bare address as its key.
    if (wantsFullSize(pixels)) return keyFor(url);
    return keyFor(url) + QStringLiteral(" @%1x%2").arg(pixels.width()).arg(pixels.height());
}

QString ImageCache::pathFor(const QString& key) {
    return diskFolder() + "/" +
           QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Md5).toHex();
}

namespace {
QSize pixelsFor(const QSizeF& shownSize) {
    if (shownSize.width() <= 0 && shownSize.height() <= 0) return {};
    const qreal ratio = pixelRatio();
    return QSize(int(std::ceil(std::max<qreal>(0, shownSize.width()) * ratio)),
                 int(std::ceil(std::max<qreal>(0, shownSize.height()) * ratio)));
}
}  // namespace

std::optional<Image> ImageCache::imageFromMemory(const QUrl& url, const QSizeF& shownSize) const {
    if (const Image* image = memory_.object(memoryKey(url, pixelsFor(shownSize)))) return *image;
    return std::nullopt;
}

std::optional<Image> ImageCache::largestImageFromMemory(const QUrl& url) const {
    std::optional<Image> best;
    for (const QString& memKey : decodings_.value(keyFor(url))) {
        const Image* image = memory_.object(memKey);
        if (image && (!best || image->pixmap().width() > best->pixmap().width())) best = *image;
    }
    return best;
}

void ImageCache::storeInMemory(const QString& memKey, const QString& key, const Image& image) {
    const QPixmap& pixmap = image.pixmap();
    const qint64 bytes = qint64(pixmap.width()) * pixmap.height() * std::max(1, pixmap.depth()) / 8;
    // A picture larger than the whole limit is not kept (QCache would refuse it anyway).
    if (bytes > memoryLimit_) return;
    memory_.insert(memKey, new Image(image), qsizetype(std::max<qint64>(1, bytes)));
    QSet<QString>& sizes = decodings_[key];
    const qsizetype before = sizes.size();
    sizes.insert(memKey);
    indexed_ += sizes.size() - before;
    if (indexed_ > 2 * memory_.count() + 64) sweepIndex();
}

void ImageCache::sweepIndex() {
    indexed_ = 0;
    for (auto it = decodings_.begin(); it != decodings_.end();) {
        it->removeIf([this](const QString& memKey) { return !memory_.contains(memKey); });
        if (it->isEmpty()) {
            it = decodings_.erase(it);
        } else {
            indexed_ += it->size();
            ++it;
        }
    }
}

void ImageCache::load(const QUrl& url, const QSizeF& shownSize, const QObject* context,
                      Completion done) {
    // Neither an address the cache cannot load nor one whose picture it refused is asked for.
    if (!isLoadable(url) || refused_.contains(keyFor(url))) {
        const Error e = isLoadable(url)
                            ? notAnImage()
                            : urlError(URLError::UnsupportedURL, QStringLiteral("unsupported URL"));
        QPointer<const QObject> guard(context);
        const bool bound = context != nullptr;
        dispatch::main(this, [guard, bound, done = std::move(done), e] {
            if ((bound && !guard) || !done) return;
            done(Image(), e);
        });
        return;
    }
    const QSize pixels = pixelsFor(shownSize);
    const QString memKey = memoryKey(url, pixels);
    if (const Image* image = memory_.object(memKey)) {
        if (done) done(*image, std::nullopt);
        return;
    }
    Pending& pending = waiting_[memKey];
    pending.waiters.append({QPointer<const QObject>(context), context != nullptr, std::move(done)});
    if (pending.waiters.size() > 1) return;  // already on its way
    pending.url = url;
    pending.pixels = pixels;
    pending.scale = wantsFullSize(pixels) ? 1.0 : pixelRatio();
    readFromDisk(memKey);
}

// The disk first, off the main thread; the network when it has nothing (or nothing it accepts). A
// picture on disk that cannot be decoded at this size (past the reader's memory limit) would come
// back the same from the network: it fails as it is.
void ImageCache::readFromDisk(const QString& memKey) {
    const Pending& pending = waiting_[memKey];
    const QString key = keyFor(pending.url);
    const QSize pixels = pending.pixels;
    struct Read {
        QImage image;
        bool undecodablePicture = false;
    };
    dispatch::decodingThenMain<Read>(
        this,
        [key, pixels, generation = generation_, asked = generation_->load()]() {
            Read read;
            if (*generation != asked) return read;  // dropped: nobody waits for it now
            const picture::Picture picture = readPictureFile(pathFor(key));
            if (!picture.isAccepted()) return read;
            read.image = decode(picture, pixels);
            read.undecodablePicture = read.image.isNull();
            return read;
        },
        [this, memKey](Read read) {
            if (!waiting_.contains(memKey)) return;
            if (!read.image.isNull()) {
                finish(memKey, Image(std::move(read.image), waiting_[memKey].scale), std::nullopt);
            } else if (read.undecodablePicture) {
                finish(memKey, Image(), notAnImage());
            } else {
                needNetwork(waiting_[memKey].url, memKey);
            }
        });
}

void ImageCache::needNetwork(const QUrl& url, const QString& memKey) {
    const QString key = keyFor(url);
    const bool onItsWay = fetching_.contains(key);
    QStringList& decodings = fetching_[key];  // empty when only the bytes are wanted
    if (!memKey.isEmpty()) decodings.append(memKey);
    if (!onItsWay) fetch(url);
}

void ImageCache::loadData(const QUrl& url, const QObject* context, DataCompletion done) {
    auto& list = dataWaiting_[keyFor(url)];
    list.append({QPointer<const QObject>(context), context != nullptr, std::move(done)});
    if (list.size() > 1) return;
    const QString key = keyFor(url);
    if (!isLoadable(url) || refused_.contains(key)) {
        const Error error =
            isLoadable(url) ? notAnImage() : urlError(URLError::UnsupportedURL, "unsupported URL");
        dispatch::main(this, [this, key, error] { finishData(key, {}, error); });
        return;
    }
    // Measuring the bytes is picture work (a PNG's data is inflated): on a picture thread, which a
    // quit does not wait for.
    dispatch::decodingThenMain<QByteArray>(
        this,
        [key] {
            const picture::Picture picture = readPictureFile(pathFor(key));
            return picture.isAccepted() ? picture.bytes() : QByteArray();
        },
        [this, url](QByteArray bytes) {
            if (!bytes.isEmpty()) {
                finishData(keyFor(url), bytes, std::nullopt);
            } else {
                needNetwork(url, QString());
            }
        });
}

void ImageCache::setDownloadLimits(qint64 maxBytes, int deadlineMs) {
    maxDownloadBytes_ = maxBytes > 0 ? maxBytes : kMaxDownloadBytes;
    downloadDeadlineMs_ = deadlineMs > 0 ? deadlineMs : kDownloadDeadlineMs;
}

// Pictures come through the application's one HTTP client, with limits of their own: besides
// the idle time-out, a transfer ends at its size ceiling (a Content-Length past it before the
// body is read, a body that grows past it as it comes) and at its deadline, so a reply that never
// ends holds neither memory nor the connection for long. A picture may be served from another
// host than the one named (never from https to http): it carries nothing of the student's. The
// requests count against the client's ceiling of transfers at once. The main thread takes the
// bytes as they come; the disk and the decoding stay off it.
void ImageCache::fetch(const QUrl& url) {
    ++networkRequests_;
    HTTPSessionManager client;
    client.setTimeoutInterval(kTimeoutMs);
    client.setMaximumReplyBytes(maxDownloadBytes_);
    client.setTransferDeadline(downloadDeadlineMs_);
    client.setRedirects(DataTask::Redirects::NoLessSafe);
    const QString key = keyFor(url);
    client.GET(
        url.toString(QUrl::FullyEncoded), {}, this,
        [this, key](const std::shared_ptr<DataTask>&, const QByteArray& bytes) {
            arrived(key, bytes);
        },
        [this, key](const std::shared_ptr<DataTask>&, const Error& error) { failed(key, error); });
}

// The bytes are kept on disk as they came (when they are an accepted picture: anything else is a
// failed download) and decoded for every size that waits, all off the main thread. Until a
// decoding thread takes them they wait in a file of their own beside the cache's, not in memory:
// a screenful of the largest photos would otherwise hold every body at once while the first two
// decode. The waiting file goes with the work when the work is dropped (a sign-out, the end).
void ImageCache::arrived(const QString& key, const QByteArray& bytes) {
    struct Decoding {
        QString memKey;
        QSize pixels;
        QImage image;
    };
    struct Result {
        bool dropped = false;
        bool lost = false;  // its waiting file went (the disk cleared meanwhile)
        bool picture = false;
        QByteArray bytes;
        QList<Decoding> decodings;
    };
    // The body on disk, or in memory where it could not be written.
    struct Waiting {
        std::shared_ptr<WaitingBody> file;
        QByteArray bytes;
    };
    QList<Decoding> wanted;
    for (const QString& memKey : fetching_.take(key)) {
        if (waiting_.contains(memKey)) wanted.append({memKey, waiting_[memKey].pixels, {}});
    }
    const auto decodeWaiting = [this, key, wanted, asked = generation_->load()](Waiting waiting) {
        dispatch::decodingThenMain<Result>(
            this,
            [waiting, key, wanted, generation = generation_, asked]() {
                if (*generation != asked) return Result{true, false, false, {}, {}};
                const QByteArray bytes =
                    waiting.file ? readFile(waiting.file->path) : waiting.bytes;
                if (waiting.file && bytes.size() != waiting.file->size)
                    return Result{false, true, false, {}, wanted};
                const picture::Picture picture(bytes);
                Result r{false, false, picture.isAccepted(), picture.bytes(), wanted};
                if (!r.picture) return r;
                const QString path = pathFor(key);
                if (!(waiting.file && waiting.file->keepAs(path)) &&
                    !paths::writeFileAtomically(path, r.bytes))
                    log("ImageCache: cannot write " + path);
                for (Decoding& d : r.decodings) d.image = decode(picture, d.pixels);
                return r;
            },
            [this, key](Result r) {
                if (r.dropped) return;
                if (!r.picture) {
                    // Asked for again next time when only its waiting file was lost.
                    if (!r.lost) refuse(key);
                    const Error notPicture = notAnImage();
                    for (const Decoding& d : r.decodings) finish(d.memKey, Image(), notPicture);
                    finishData(key, {}, notPicture);
                    return;
                }
                trimDisk();
                for (Decoding& d : r.decodings) {
                    if (!waiting_.contains(d.memKey)) continue;
                    if (d.image.isNull())
                        finish(d.memKey, Image(), notAnImage());
                    else
                        finish(d.memKey, Image(std::move(d.image), waiting_[d.memKey].scale),
                               std::nullopt);
                }
                finishData(key, r.bytes, std::nullopt);
            });
    };
    dispatch::backgroundThenMain<Waiting>(
        this,
        [bytes] {
            if (auto file = WaitingBody::write(diskFolder(), bytes)) return Waiting{file, {}};
            return Waiting{nullptr, bytes};
        },
        decodeWaiting);
}

void ImageCache::failed(const QString& key, const Error& error) {
    for (const QString& memKey : fetching_.take(key)) finish(memKey, Image(), error);
    finishData(key, {}, error);
}

void ImageCache::finish(const QString& memKey, const Image& image,
                        const std::optional<Error>& error) {
    const Pending pending = waiting_.take(memKey);
    if (!image.isNull()) storeInMemory(memKey, keyFor(pending.url), image);
    for (const Waiter& w : pending.waiters) {
        if (w.bound && !w.context) continue;
        if (w.done) w.done(image, error);
    }
}

void ImageCache::finishData(const QString& key, const QByteArray& data,
                            const std::optional<Error>& error) {
    const QList<DataWaiter> waiters = dataWaiting_.take(key);
    for (const DataWaiter& w : waiters) {
        if (w.bound && !w.context) continue;
        if (w.done) w.done(data, error);
    }
}

void ImageCache::trimDisk() {
    if (diskLimit_ <= 0) return;
    QFileInfoList files = QDir(diskFolder()).entryInfoList(QDir::Files);
    // A body still waiting for its decoding is not the cache's yet.
    files.removeIf([](const QFileInfo& fi) { return fi.fileName().startsWith(kArriving); });
    qint64 total = 0;
    for (const QFileInfo& fi : files) total += fi.size();
    if (total <= diskLimit_) return;
    std::sort(files.begin(), files.end(), [](const QFileInfo& a, const QFileInfo& b) {
        return a.lastModified() < b.lastModified();
    });
    for (const QFileInfo& fi : files) {
        if (total <= diskLimit_) break;
        total -= fi.size();
        QFile::remove(fi.absoluteFilePath());
    }
}

}  // namespace platform
