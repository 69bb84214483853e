/*
 * Reads a whole file into memory through a raw file descriptor. A failed open or read becomes a
 * PictureError giving the absolute path and the system's reason. After a read error the descriptor
 * is closed before the exception is thrown.
 */
#include "picturefile.h"

#include "picture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>

#ifdef _WIN32
#include <io.h>
#include <share.h>
#else
#include <unistd.h>
#endif

namespace graphics {

namespace {

[[noreturn]] void failToOpen(const QString& path, int error) {
    // strerror speaks the language of the current LC_MESSAGES locale.
    QString reason = QString::fromLocal8Bit(std::strerror(error));
    while (reason.endsWith(u' ') || reason.endsWith(u'.'))
        reason.chop(1);
    const QString fullPath = QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
    throw PictureError(QStringLiteral("Impossible d'ouvrir le fichier \"%1\". %2")
                           .arg(fullPath, reason)
                           .toStdString());
}

int openForReading(const QString& path) {
#ifdef _WIN32
    int fd = -1;
    _wsopen_s(&fd, reinterpret_cast<const wchar_t*>(path.utf16()), _O_RDONLY | _O_BINARY,
              _SH_DENYWR, 0);
    return fd;
#else
    int fd;
    do {
        fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    return fd;
#endif
}

} // namespace

QByteArray readPictureFile(const QString& path) {
    const int fd = openForReading(path);
    if (fd < 0)
        failToOpen(path, errno);
    // Room for the whole file and one byte more, so that the end is seen without growing.
    struct stat status {};
    // If the size is unknown or zero this is 0, and the buffer starts at one byte and doubles as
    // data arrives.
    const qsizetype expected =
        ::fstat(fd, &status) == 0 && status.st_size > 0 ? qsizetype(status.st_size) : 0;
    QByteArray bytes(expected + 1, Qt::Uninitialized);
    qsizetype used = 0;
    int error = 0;
    for (;;) {
        // A read into zero free bytes would return 0 and pass for the end of the file, so a full
        // buffer grows first.
        if (used == bytes.size())
            bytes.resize(bytes.size() * 2);
        const auto got = ::read(fd, bytes.data() + used, std::size_t(bytes.size() - used));
        if (got > 0) {
            used += got;
        } else if (got == 0) {
            break;
        } else if (errno != EINTR) {
            // Kept now because close may overwrite errno before the failure is reported.
            error = errno;
            break;
        }
    }
    // Cuts off the uninitialized tail, at least the one spare byte.
    bytes.truncate(used);
    ::close(fd);
    if (error != 0)
        failToOpen(path, error);
    return bytes;
}

} // namespace graphics
