#pragma once

#include <QRgb>
#include <QtGlobal>
#include <QString>

#include <span>
#include <sys/uio.h>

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

// Writes the pieces, one after the other, as the whole file or leaves the path as it was: the
// bytes go to a temporary file beside the target and only once all of them are safe is it renamed
// over the target. Safe means: the file's space was reserved on the disk before the first byte
// was written, so that a full disk, a quota or the process's file-size limit fails here and not
// when the system writes the file back after the rename; every write and the close succeeded.
// Where the file system cannot reserve space, the file is synced before the close instead. On
// failure the temporary file is removed and an AutomationError is thrown: PathNotFound for a
// missing folder, DiskFull when the disk (or the process's file-size limit) runs out, FileAccess
// otherwise.
void writeFileWhole(const QString& path, std::span<const iovec> pieces);

} // namespace barvek
