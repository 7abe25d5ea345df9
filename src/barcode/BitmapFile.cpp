#include "barcode/BitmapFile.h"

#include "barcode/AutomationError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

    QByteArray file(offset + pixelBytes, Qt::Uninitialized);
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

    const uchar* bits = image.constBits();
    const qsizetype bytesPerLine = image.bytesPerLine();
    auto* pixels = reinterpret_cast<uchar*>(file.data() + offset);
    for (int y = 0; y < height; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(bits + bytesPerLine * y);
        uchar* out = pixels + stride * (height - 1 - y);
        for (int x = 0; x < width; ++x) {
            const QRgb pixel = line[x];
            out[0] = uchar(qBlue(pixel));
            out[1] = uchar(qGreen(pixel));
            out[2] = uchar(qRed(pixel));
            out += 3;
        }
        std::fill(out, pixels + stride * (height - y), uchar(0)); // row padding
    }
    return file;
}

namespace {

[[noreturn]] void fail(int error)
{
    if (error == ENOSPC || error == EFBIG || error == EDQUOT)
        throw AutomationError(AutomationError::DiskFull, "Disk full");
    if (error == ENOENT || error == ENOTDIR)
        throw AutomationError(AutomationError::PathNotFound, "Path not found");
    throw AutomationError(AutomationError::FileAccess, "Path/File access error");
}

// Removes the temporary file unless it has been renamed over the target.
struct TemporaryFile {
    QByteArray path;
    int fd = -1;
    ~TemporaryFile()
    {
        if (fd >= 0)
            ::close(fd);
        if (!path.isEmpty())
            ::unlink(path.constData());
    }
};

} // namespace

void writeFileWhole(const QString& path, const QByteArray& contents)
{
    const QFileInfo target(path);
    if (!target.absoluteDir().exists())
        fail(ENOENT);
    if (target.isDir())
        fail(EISDIR);

    TemporaryFile file;
    QByteArray pattern = QFile::encodeName(target.absoluteFilePath()) + ".XXXXXX";
    file.fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (file.fd < 0)
        fail(errno);
    file.path = pattern;
    ::fchmod(file.fd, 0644);

    // A short write is not an error by itself: go on until the last byte or a real failure.
    const char* data = contents.constData();
    qsizetype left = contents.size();
    while (left > 0) {
        const ssize_t written = ::write(file.fd, data, size_t(left));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            fail(errno);
        }
        if (written == 0)
            fail(EIO);
        data += written;
        left -= written;
    }
    // The disk may still refuse the bytes here (delayed allocation, network file systems).
    if (::fsync(file.fd) != 0)
        fail(errno);
    const int fd = file.fd;
    file.fd = -1;
    if (::close(fd) != 0)
        fail(errno);
    if (::rename(file.path.constData(), QFile::encodeName(target.absoluteFilePath()).constData()) != 0)
        fail(errno);
    file.path.clear();
}

} // namespace barvek
