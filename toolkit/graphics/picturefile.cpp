#include "picturefile.h"

#include "picture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>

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
    QByteArray bytes;
    char chunk[64 * 1024];
    int error = 0;
    for (;;) {
        const auto got = ::read(fd, chunk, sizeof chunk);
        if (got > 0) {
            bytes.append(chunk, got);
        } else if (got == 0) {
            break;
        } else if (errno != EINTR) {
            error = errno;
            break;
        }
    }
    ::close(fd);
    if (error != 0)
        failToOpen(path, error);
    return bytes;
}

} // namespace graphics
