// Pictures: uploads kept in the database and served back, and the sample photos.

#include <QBuffer>
#include <QDateTime>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>

#include "platform/image/PictureReader.h"
#include "standin/Db.h"
#include "standin/Images.h"
#include "standin/Registry.h"
#include "standin/Server.h"

namespace standin {
namespace images {

// Same trimming as the Home tab's links: apiBase without a trailing "/api".
QString origin(const Server& server) {
    QString base = server.apiBase();
    if (base.endsWith(QLatin1String("/api"))) base.chop(4);
    return base;
}

QString url(const Server& server, qint64 id) {
    return QStringLiteral("%1/files/image?id=%2").arg(origin(server)).arg(id);
}

bool isPicture(const QByteArray& bytes) {
    // Decoded small (its shape does not matter here): every byte is read, and a photo never
    // exists in full.
    const platform::picture::Picture picture(bytes);
    // boundedTo shrinks only sides above 64, so a 40x100 picture is read at 40x64; the bytes count
    // as a picture only if the reader accepts them and that read gives an image.
    return picture.isAccepted() && !picture.read(picture.size().boundedTo(QSize(64, 64))).isNull();
}

qint64 store(Db& db, const QByteArray& bytes, const QString& contentType) {
    // Served back to anybody, so only picture types keep the type the uploader claimed.
    static const QStringList pictureTypes{"image/png", "image/jpeg", "image/gif"};
    // The claimed type is compared in lower case and stored lowered: "IMAGE/PNG" keeps as
    // "image/png", while "image/webp" becomes octet-stream; the bytes are stored either way.
    const QString type = pictureTypes.contains(contentType.toLower())
                             ? contentType.toLower()
                             : QStringLiteral("application/octet-stream");
    db.run(QStringLiteral("INSERT INTO images (content_type, data, created_at) VALUES (?, ?, ?)"),
           {type, bytes, QDateTime::currentSecsSinceEpoch()});
    // The new row's id, which url turns into a link.
    return db.lastInsertId();
}

QByteArray samplePng(int seed, int width, int height) {
    // No fonts here (the service has no GUI application): gradients and shapes only.
    static const QColor palette[] = {{3, 169, 245}, {255, 152, 0},  {76, 175, 80},
                                     {233, 30, 99}, {156, 39, 176}, {0, 150, 136},
                                     {121, 85, 72}, {63, 81, 181},  {255, 193, 7}};
    const int n = int(sizeof(palette) / sizeof(palette[0]));
    // With nine colours, seed 4 takes palette[4] for a and palette[(20 + 3) % 9], which is
    // palette[5], for b.
    const QColor a = palette[seed % n];
    const QColor b = palette[(seed * 5 + 3) % n];
    QImage image(width, height, QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient g(0, 0, width, height);
    g.setColorAt(0, a.lighter(130));
    g.setColorAt(1, b.darker(110));
    p.fillRect(image.rect(), g);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 90));
    // The disc's centre moves with seed % 7: seed 4 puts it at 0.48 of the width, with a radius of
    // 0.22 of the height.
    p.drawEllipse(QPointF(width * (0.2 + 0.07 * (seed % 7)), height * 0.35), height * 0.22,
                  height * 0.22);
    p.setBrush(QColor(0, 0, 0, 60));
    QPolygonF hills{{0.0, double(height)},
                    {width * 0.35, height * 0.55},
                    {width * 0.6, height * 0.8},
                    {width * 0.8, height * 0.5},
                    {double(width), double(height)}};
    p.drawPolygon(hills);
    // Painting has to end before the image is encoded.
    p.end();
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

}  // namespace images

STANDIN_AREA(images) {
    r.schema(
        QStringLiteral("CREATE TABLE IF NOT EXISTS images ("
                       " id INTEGER PRIMARY KEY AUTOINCREMENT,"
                       " content_type TEXT NOT NULL,"
                       " data BLOB NOT NULL,"
                       " created_at INTEGER NOT NULL);"));
    r.route("Image", GET, "/files/image", [](Context& c) {
        const QVariantMap row =
            c.db.one(QStringLiteral("SELECT content_type, data FROM images WHERE id = ?"),
                     {c.query.value("id").toLongLong()});
        if (row.isEmpty()) return Reply::empty(404);
        // Served with the content type chosen by store, not the one the uploader sent.
        return Reply::text(200, row.value("data").toByteArray(),
                           row.value("content_type").toString().toUtf8());
    });
}

}  // namespace standin
