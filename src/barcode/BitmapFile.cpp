#include "barcode/BitmapFile.h"

#include "barcode/AutomationError.h"

#include <QFile>
#include <QtEndian>

#include <atomic>
#include <cerrno>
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
    writeFileWhole(path, file);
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

// A file being written, removed unless it was finished (and, for a temporary one, renamed).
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

// A short write is not an error by itself: go on until the last byte or a real failure.
void writeAll(int fd, std::span<const char> bytes)
{
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR)
                continue;
            fail(errno);
        }
        if (written == 0)
            fail(EIO);
        bytes = bytes.subspan(std::size_t(written));
    }
}

// A name beside the target that no other export uses: the process and a count, taken with
// O_EXCL, so a name left by a process that died with the same number is skipped.
int createTemporary(const QByteArray& target, QByteArray& name)
{
    static std::atomic<unsigned> count{0};
    for (;;) {
        name = target + '.' + QByteArray::number(::getpid()) + '-' + QByteArray::number(count++);
        const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
}

} // namespace

void writeFileWhole(const QString& path, std::span<const char> bytes)
{
    const QByteArray target = QFile::encodeName(path);
    TemporaryFile file;
    // A new name is written in place: there is no older file to keep whole, and a write that
    // fails removes what it made. A name already taken, by anything, gets a temporary file that
    // is renamed over it. A missing folder (ENOENT, ENOTDIR) shows at the first open; a folder
    // in the target's place, at the rename.
    file.fd = ::open(target.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    const bool inPlace = file.fd >= 0;
    if (inPlace) {
        file.path = target;
    } else {
        if (errno != EEXIST)
            fail(errno);
        file.fd = createTemporary(target, file.path);
        if (file.fd < 0) {
            const int error = errno;
            file.path.clear(); // nothing was created under it
            fail(error);
        }
    }
    writeAll(file.fd, bytes);
    const int fd = file.fd;
    file.fd = -1;
    if (::close(fd) != 0)
        fail(errno);
    if (!inPlace && ::rename(file.path.constData(), target.constData()) != 0)
        fail(errno);
    file.path.clear();
}

} // namespace barvek
