// Compares two folders of screen renders (the PNG files the tests write under <build>/screens)
// pixel by pixel and lists the files that differ, are missing or are new. Used to check that a
// change meant to keep every screen's look really keeps it.
//
//   compare_renders BEFORE_DIR AFTER_DIR
//
// Prints one line per differing file (pixels changed, their bounding box, the largest channel
// difference), then a summary; exits 1 when anything differs, 0 when every render matches.

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QRect>
#include <QTextStream>
#include <algorithm>
#include <cstdlib>

namespace {

struct Difference {
    qint64 pixels = 0;
    QRect box;
    int largest = 0;
};

Difference compare(const QImage& a, const QImage& b) {
    Difference d;
    for (int y = 0; y < a.height(); ++y) {
        const auto* ra = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* rb = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            if (ra[x] == rb[x]) continue;
            ++d.pixels;
            d.box |= QRect(x, y, 1, 1);
            d.largest = std::max({d.largest, std::abs(qRed(ra[x]) - qRed(rb[x])),
                                  std::abs(qGreen(ra[x]) - qGreen(rb[x])),
                                  std::abs(qBlue(ra[x]) - qBlue(rb[x])),
                                  std::abs(qAlpha(ra[x]) - qAlpha(rb[x]))});
        }
    }
    return d;
}

QString boxText(const QRect& r) {
    return QStringLiteral("%1x%2+%3+%4").arg(r.width()).arg(r.height()).arg(r.x()).arg(r.y());
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    const QStringList args = app.arguments();
    if (args.size() != 3) {
        QTextStream(stderr) << "usage: compare_renders BEFORE_DIR AFTER_DIR\n";
        return 2;
    }
    const QDir before(args[1]), after(args[2]);
    const QStringList filter{QStringLiteral("*.png")};
    QStringList names = before.entryList(filter, QDir::Files);
    for (const QString& n : after.entryList(filter, QDir::Files))
        if (!names.contains(n)) names << n;
    names.sort();

    int same = 0, differ = 0, missing = 0, added = 0;
    for (const QString& name : names) {
        const bool inBefore = before.exists(name), inAfter = after.exists(name);
        if (!inAfter) {
            out << "missing  " << name << "\n";
            ++missing;
            continue;
        }
        if (!inBefore) {
            out << "new      " << name << "\n";
            ++added;
            continue;
        }
        const QImage a = QImage(before.filePath(name)).convertToFormat(QImage::Format_ARGB32);
        const QImage b = QImage(after.filePath(name)).convertToFormat(QImage::Format_ARGB32);
        if (a.size() != b.size()) {
            out << "differs  " << name << "  size " << a.width() << "x" << a.height() << " -> "
                << b.width() << "x" << b.height() << "\n";
            ++differ;
            continue;
        }
        const Difference d = compare(a, b);
        if (d.pixels == 0) {
            ++same;
            continue;
        }
        out << "differs  " << name << "  " << d.pixels << " px in " << boxText(d.box)
            << ", largest channel step " << d.largest << "\n";
        ++differ;
    }
    out << same << " same, " << differ << " differ, " << missing << " missing, " << added
        << " new\n";
    return (differ || missing || added) ? 1 : 0;
}
