#pragma once

#include <QImage>
#include <QString>

#include <span>
#include <sys/uio.h>

namespace barvek {

// Writes the image as a 24-bit uncompressed bitmap file, which every word processor and decoder
// reads, through writeFileWhole. The file's pixel rows are the lines of a Format_BGR888 image,
// bottom line first, so such an image is written straight from its own memory; an image of any
// other format is converted first.
void writeBitmapFile(const QString& path, const QImage& image);

// Writes the pieces, one after the other, as the whole file or leaves the path as it was: the
// bytes go to a temporary file beside the target, every byte is checked to have reached the disk,
// and only then is it renamed over the target. The file's space is reserved on the disk before
// the first byte is written, so that a full disk, a quota or the process's file-size limit is
// reported here and not when the system writes the file back later; where the file system cannot
// reserve space, the file is synced instead. Every write and the close are checked. On failure the
// temporary file is removed and an AutomationError is thrown: PathNotFound for a missing folder,
// DiskFull when the disk (or the process's file-size limit) runs out, FileAccess otherwise.
void writeFileWhole(const QString& path, std::span<const iovec> pieces);

} // namespace barvek
