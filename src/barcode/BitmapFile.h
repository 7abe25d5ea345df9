#pragma once

#include <QByteArray>
#include <QImage>

namespace barvek {

// The image as a 24-bit uncompressed bitmap file, which every word processor and decoder reads.
QByteArray bitmapFileOf(const QImage& image);

// Writes the whole file or leaves the path as it was: the bytes go to a temporary file beside the
// target, every byte is checked to have reached the disk (written, synced, closed without error),
// and only then is it renamed over the target. On failure the temporary file is removed and an
// AutomationError is thrown: PathNotFound for a missing folder, DiskFull when the disk (or the
// process's file-size limit) runs out, FileAccess otherwise.
void writeFileWhole(const QString& path, const QByteArray& contents);

} // namespace barvek
