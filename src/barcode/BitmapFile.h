#pragma once

#include <QRgb>
#include <QtGlobal>
#include <QString>

#include <span>

namespace barvek {

// A picture of two colours, one bit per pixel: a row's first pixel is its first byte's highest
// bit, a set bit is a pixel of the fore colour, rows run top-down and each is padded with zero
// bits to a multiple of four bytes, as a bitmap file's rows are.
struct TwoColourPicture {
    const uchar* bits;
    int width;
    int height;
    QRgb back;
    QRgb fore;
};

// Writes the picture as an uncompressed one-bit bitmap file with a palette of its two colours,
// back first, which every word processor and decoder reads, through writeFileWhole in one piece.
void writeBitmapFile(const QString& path, const TwoColourPicture& picture);

// Writes the bytes as the whole file or leaves the path as it was. A path that names nothing yet
// is created and written; one that names a file (or anything else) gets a new file beside it,
// renamed over it only once every write and the close have succeeded. The
// file systems this runs on take the space for written bytes at the write itself, so a full
// disk, a quota or the process's file-size limit fails there, before the rename, and never when
// the file is written back later. On failure the new file is removed and an AutomationError is
// thrown: PathNotFound for a missing folder, DiskFull when the disk (or the process's file-size
// limit) runs out, FileAccess otherwise.
void writeFileWhole(const QString& path, std::span<const char> bytes);

} // namespace barvek
