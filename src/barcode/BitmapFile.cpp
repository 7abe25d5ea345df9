#include "barcode/BitmapFile.h"

#include "barcode/AutomationError.h"

#include <QFile>
#include <QtEndian>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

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

void writeBitmapFile(const QString& path, const TwoColourPicture& picture)
{
    const qsizetype stride = (qsizetype(picture.width) + 31) / 32 * 4;
    const qsizetype pixelBytes = stride * picture.height;
    const qsizetype offset = kFileHeaderSize + kInfoHeaderSize + 2 * 4;
    std::vector<char> file(std::size_t(offset + pixelBytes));

    char* at = file.data();
    *at++ = 'B';
    *at++ = 'M';
    put32(at, quint32(offset + pixelBytes));
    put32(at, 0);
    put32(at, quint32(offset));
    put32(at, kInfoHeaderSize);
    put32(at, quint32(picture.width));
    put32(at, quint32(picture.height)); // positive: rows run bottom-up
    put16(at, 1);
    put16(at, 1);
    put32(at, 0); // no compression
    put32(at, quint32(pixelBytes));
    put32(at, kPixelsPerMetre);
    put32(at, kPixelsPerMetre);
    put32(at, 2); // colours in the palette
    put32(at, 0);
    for (const QRgb colour : {picture.back, picture.fore}) {
        *at++ = char(qBlue(colour));
        *at++ = char(qGreen(colour));
        *at++ = char(qRed(colour));
        *at++ = 0;
    }
    for (int y = picture.height - 1; y >= 0; --y, at += stride)
        std::memcpy(at, picture.bits + y * stride, std::size_t(stride));
    const iovec whole{file.data(), file.size()};
    writeFileWhole(path, {&whole, 1});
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

namespace {

// Reserves the file's blocks before it is written, so that a full disk, a quota or a file-size
// limit fails here and not when the system writes delayed blocks back after the rename. False
// when the file system cannot reserve space: then only a sync can show the bytes are on disk.
bool reserveSpace(int fd, std::size_t size)
{
    if (size == 0)
        return true; // no bytes to lose
    for (;;) {
        if (::fallocate(fd, 0, 0, off_t(size)) == 0)
            return true;
        if (errno == EINTR)
            continue;
        if (errno == EOPNOTSUPP || errno == EINVAL || errno == ENOSYS)
            return false;
        fail(errno);
    }
}

// A short write is not an error by itself: go on until the last byte or a real failure.
void writeAll(int fd, std::span<const iovec> pieces)
{
    std::vector<iovec> left(pieces.begin(), pieces.end());
    iovec* at = left.data();
    iovec* const end = at + left.size();
    for (;;) {
        while (at != end && at->iov_len == 0)
            ++at;
        if (at == end)
            return;
        const ssize_t written = ::writev(fd, at, int(std::min<std::ptrdiff_t>(end - at, IOV_MAX)));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            fail(errno);
        }
        if (written == 0)
            fail(EIO);
        std::size_t done = std::size_t(written);
        for (; at != end && done >= at->iov_len; ++at)
            done -= at->iov_len; // the pieces written whole
        if (done > 0) {
            at->iov_base = static_cast<char*>(at->iov_base) + done; // the piece written in part
            at->iov_len -= done;
        }
    }
}

} // namespace

void writeFileWhole(const QString& path, std::span<const iovec> pieces)
{
    const QByteArray target = QFile::encodeName(path);
    TemporaryFile file;
    // A missing folder (ENOENT, ENOTDIR) shows here; a folder in the target's place, at the rename.
    QByteArray pattern = target + ".XXXXXX";
    file.fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (file.fd < 0)
        fail(errno);
    file.path = pattern;
    ::fchmod(file.fd, 0644);

    std::size_t size = 0;
    for (const iovec& piece : pieces)
        size += piece.iov_len;
    const bool reserved = reserveSpace(file.fd, size);
    writeAll(file.fd, pieces);
    if (!reserved && ::fsync(file.fd) != 0)
        fail(errno);
    const int fd = file.fd;
    file.fd = -1;
    if (::close(fd) != 0)
        fail(errno);
    if (::rename(file.path.constData(), target.constData()) != 0)
        fail(errno);
    file.path.clear();
}

} // namespace barvek
