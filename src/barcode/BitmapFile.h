#pragma once

#include <QByteArray>
#include <QImage>

namespace barvek {

// The image as a 24-bit uncompressed bitmap file, which every word processor and decoder reads.
QByteArray bitmapFileOf(const QImage& image);

} // namespace barvek
