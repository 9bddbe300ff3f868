#include "platform/ui/PictureReader.h"

namespace platform::picture {
namespace {
bool turnedQuarter(const QImageReader& reader) {
    return reader.transformation().testFlag(QImageIOHandler::TransformationRotate90);
}
}  // namespace

QSize prepare(QImageReader& reader) {
    reader.setAutoTransform(true);
    const QSize stored = reader.size();
    return stored.isValid() && turnedQuarter(reader) ? stored.transposed() : stored;
}

void setScaledSize(QImageReader& reader, QSize shown) {
    reader.setScaledSize(turnedQuarter(reader) ? shown.transposed() : shown);
}

}  // namespace platform::picture
