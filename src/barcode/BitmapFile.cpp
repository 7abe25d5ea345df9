#include "barcode/BitmapFile.h"

#include <QtEndian>

namespace barvek {

namespace {

constexpr int kFileHeaderSize = 14;
constexpr int kInfoHeaderSize = 40;
constexpr quint32 kPixelsPerMetre = 3780; // 96 dots per inch

void put16(char*& at, quint16 value)
{
    qToLittleEndian(value, at);
    at += 2;
}

void put32(char*& at, quint32 value)
{
    qToLittleEndian(value, at);
    at += 4;
}

} // namespace

QByteArray bitmapFileOf(const QImage& source)
{
    const QImage image = source.format() == QImage::Format_RGB32 ? source : source.convertToFormat(QImage::Format_RGB32);
    const int width = image.width();
    const int height = image.height();
    const qsizetype stride = (qsizetype(width) * 3 + 3) & ~qsizetype(3);
    const qsizetype pixelBytes = stride * height;
    const qsizetype offset = kFileHeaderSize + kInfoHeaderSize;

    QByteArray file(offset + pixelBytes, '\0');
    char* at = file.data();
    *at++ = 'B';
    *at++ = 'M';
    put32(at, quint32(file.size()));
    put32(at, 0);
    put32(at, quint32(offset));
    put32(at, kInfoHeaderSize);
    put32(at, quint32(width));
    put32(at, quint32(height)); // positive: rows run bottom-up
    put16(at, 1);
    put16(at, 24);
    put32(at, 0); // no compression
    put32(at, quint32(pixelBytes));
    put32(at, kPixelsPerMetre);
    put32(at, kPixelsPerMetre);
    put32(at, 0);
    put32(at, 0);

    for (int y = 0; y < height; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        auto* out = reinterpret_cast<uchar*>(file.data() + offset + stride * (height - 1 - y));
        for (int x = 0; x < width; ++x) {
            *out++ = uchar(qBlue(line[x]));
            *out++ = uchar(qGreen(line[x]));
            *out++ = uchar(qRed(line[x]));
        }
    }
    return file;
}

} // namespace barvek
