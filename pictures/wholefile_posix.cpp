#include "wholefile.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pictures {

namespace {

QString describe(int error) {
    // strerror speaks the language of the current LC_MESSAGES locale.
    return QString::fromLocal8Bit(std::strerror(error));
}

} // namespace

std::optional<QByteArray> readWholeFile(const QString& path, QString& failure) {
    int fd;
    do {
        fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        failure = describe(errno);
        return std::nullopt;
    }
    // Room for the whole file and one byte more, so that the end is seen without growing.
    struct stat status {};
    const qsizetype expected =
        ::fstat(fd, &status) == 0 && status.st_size > 0 ? qsizetype(status.st_size) : 0;
    QByteArray bytes(expected + 1, Qt::Uninitialized);
    qsizetype used = 0;
    int error = 0;
    for (;;) {
        if (used == bytes.size())
            bytes.resize(bytes.size() * 2);
        const auto got = ::read(fd, bytes.data() + used, std::size_t(bytes.size() - used));
        if (got > 0) {
            used += got;
        } else if (got == 0) {
            break;
        } else if (errno != EINTR) {
            error = errno;
            break;
        }
    }
    ::close(fd);
    if (error != 0) {
        failure = describe(error);
        return std::nullopt;
    }
    bytes.truncate(used);
    return bytes;
}

} // namespace pictures
