#pragma once

#include <QByteArray>
#include <QString>

namespace standin {

class Db;
class Server;

// Pictures the service keeps and serves at "/files/image?id=<n>": uploaded avatars and topic
// photos, and the sample photos it draws itself.
namespace images {

// Stores the bytes and answers the picture's id. Addresses are made from the id when a reply is
// written, since the port is only known once the service listens.
qint64 store(Db& db, const QByteArray& bytes, const QString& contentType);
// Whether an upload is a picture the service keeps: a JPEG, PNG or GIF that decodes, checked as
// the application reads pictures from the network (platform/image/PictureReader.h), within its
// ceilings; anything else (an SVG, compressed or not, an ICO...) is refused unread.
bool isPicture(const QByteArray& bytes);
// The address of a stored picture.
QString url(const Server& server, qint64 id);
// "http://<announce>:<port>", the origin of the service's own files.
QString origin(const Server& server);

// A picture drawn for sample data: a PNG of the given size in the colours of `seed`.
QByteArray samplePng(int seed, int width = 480, int height = 360);

}  // namespace images
}  // namespace standin
