// Draws the start's large pictures (SVG) into bitmaps at build time, so that a start copies their
// pixels into its frame instead of drawing their shapes (docs/start-up.md).
//
//   prerender_pictures OUT_DIR OUT_CPP SCALE NAME=SVG_FILE...
//
// For each picture, at its own size in points times SCALE, drawn with platform::Image's own
// recipe (platform/image/ShapesDrawing.h): OUT_DIR/NAME.rgb32 holds the pixels
// (QImage::Format_RGB32, row after row). OUT_CPP embeds those files in the program's read-only
// data, where their pages come from the program's file rather than from fresh memory, and defines
// prerenderedPictures() (the bitmaps by name) and registerPrerenderedPictures(), which hands them
// to platform::Image. Only an opaque picture can be made ahead: its pixels then do not depend on
// what lies under it.

#include <QByteArray>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <QTextStream>
#include <cstdio>

#include "platform/image/ShapesDrawing.h"

namespace {

bool isOpaque(const QImage& image) {
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(row[x]) != 255) return false;
    }
    return true;
}

int fail(const QString& why) {
    std::fprintf(stderr, "prerender_pictures: %s\n", qPrintable(why));
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 5) return fail(QStringLiteral("usage: OUT_DIR OUT_CPP SCALE NAME=SVG..."));
    const QString outDir = args[1];
    const qreal scale = args[3].toDouble();
    if (scale <= 0) return fail(QStringLiteral("bad scale %1").arg(args[3]));

    QString table;
    QString embedded;
    for (int i = 4; i < args.size(); ++i) {
        const QString name = args[i].section('=', 0, 0);
        const QString svgPath = args[i].section('=', 1);
        QSvgRenderer svg(svgPath);
        if (!svg.isValid()) return fail(QStringLiteral("cannot read %1").arg(svgPath));
        if (!isOpaque(platform::drawingOnBackdrop(svg, scale, QImage::Format_ARGB32_Premultiplied,
                                                  Qt::transparent)))
            return fail(QStringLiteral("%1 is not opaque").arg(svgPath));
        const QImage pixels =
            platform::drawingOnBackdrop(svg, scale, QImage::Format_RGB32, Qt::black);

        const QString rawPath = QStringLiteral("%1/%2.rgb32").arg(outDir, name);
        QFile raw(rawPath);
        if (!raw.open(QIODevice::WriteOnly))
            return fail(QStringLiteral("cannot write %1").arg(rawPath));
        for (int y = 0; y < pixels.height(); ++y)
            raw.write(reinterpret_cast<const char*>(pixels.constScanLine(y)), pixels.width() * 4);
        raw.close();

        const QString symbol = QStringLiteral("zt_prerendered_%1").arg(i - 4);
        embedded += QStringLiteral(
                        "asm(\".section .rodata.zt_prerendered,\\\"a\\\"\\n\"\n"
                        "    \".balign 64\\n\"\n"
                        "    \".globl %1\\n\"\n"
                        "    \".hidden %1\\n\"\n"
                        "    \".type %1, @object\\n\"\n"
                        "    \"%1:\\n\"\n"
                        "    \".incbin \\\"%2\\\"\\n\"\n"
                        "    \".size %1, .-%1\\n\"\n"
                        "    \".previous\\n\");\n"
                        "extern \"C\" const uchar %1[];\n")
                        .arg(symbol, rawPath);
        table +=
            QStringLiteral(
                "        {QStringLiteral(\"%1\"), QImage(%2, %3, %4, %5, QImage::Format_RGB32)},\n")
                .arg(name, symbol)
                .arg(pixels.width())
                .arg(pixels.height())
                .arg(pixels.width() * 4);
    }

    QFile cpp(args[2]);
    if (!cpp.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return fail(QStringLiteral("cannot write %1").arg(args[2]));
    QTextStream out(&cpp);
    out << "// Made at build time by tools/prerender_pictures.cpp.\n"
           "#include <QImage>\n"
           "#include <QList>\n"
           "#include <QString>\n"
           "#include <utility>\n\n"
           "#include \"app/PrerenderedPictures.h\"\n"
           "#include \"platform/image/Image.h\"\n\n"
        << embedded
        << "\nQList<std::pair<QString, QImage>> prerenderedPictures() {\n"
           "    return {\n"
        << table
        << "    };\n}\n\n"
           "void registerPrerenderedPictures() {\n"
           "    for (auto& [name, bitmap] : prerenderedPictures())\n"
           "        platform::Image::addPrerendered(name, std::move(bitmap));\n"
           "}\n";
    return 0;
}
