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
