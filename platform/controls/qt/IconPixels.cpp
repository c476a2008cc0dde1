// icon-pixels PICTURE OUT: a picture of the icon, as PNG, written out as the pixels a Qt pixmap
// holds (premultiplied ARGB, QImage::Format_ARGB32_Premultiplied, each pixel a 32-bit word in the
// build machine's order) after its width and height as two 32-bit little-endian words. The
// application object makes the window's icon from these: decoding the six PNG pictures at every
// start cost more than the rest of the icon's set-up, and these are the very words the decoded
// pictures become.
#include <QFile>
#include <QImage>
#include <QString>
#include <QtEndian>

#include <cstdio>

int main(int argc, char* argv[])
{
    if (argc != 3) {
        std::fputs("usage: icon-pixels PICTURE OUT\n", stderr);
        return 2;
    }
    const QImage picture = QImage(QString::fromLocal8Bit(argv[1])).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (picture.isNull()) {
        std::fprintf(stderr, "icon-pixels: cannot read %s\n", argv[1]);
        return 1;
    }
    QByteArray pixels(8, '\0');
    qToLittleEndian(static_cast<quint32>(picture.width()), pixels.data());
    qToLittleEndian(static_cast<quint32>(picture.height()), pixels.data() + 4);
    const auto lineBytes = static_cast<qsizetype>(picture.width()) * 4;
    for (int y = 0; y < picture.height(); ++y)
        pixels.append(reinterpret_cast<const char*>(picture.constScanLine(y)), lineBytes);
    QFile out(QString::fromLocal8Bit(argv[2]));
    if (!out.open(QIODevice::WriteOnly) || out.write(pixels) != pixels.size() || !out.flush()) {
        std::fprintf(stderr, "icon-pixels: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
