/*
 * Drops files from the kernel's page cache and measures how much of them it holds. Both functions
 * open each file through openForReading and skip those it turns down.
 */
#include "filecache.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace bench {

namespace {

// The open file and its size, or -1 for a file that cannot be read or is empty.
int openForReading(const std::string& path, off_t& size) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat status {};
    // Empty files are turned down because mmap refuses a length of zero.
    if (fd >= 0 && fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && status.st_size > 0) {
        size = status.st_size;
        return fd;
    }
    if (fd >= 0)
        close(fd);
    return -1;
}

} // namespace

void evictFromFileCache(const std::vector<std::string>& files) {
    for (const std::string& path : files) {
        off_t size = 0;
        const int fd = openForReading(path, size);
        if (fd < 0)
            continue;
        // A length of 0 means up to the end of the file.
        posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
        close(fd);
    }
}

double cachedMegabytes(const std::vector<std::string>& files) {
    const long pageSize = sysconf(_SC_PAGESIZE);
    double bytes = 0;
    for (const std::string& path : files) {
        off_t size = 0;
        const int fd = openForReading(path, size);
        if (fd < 0)
            continue;
        void* mapped = mmap(nullptr, std::size_t(size), PROT_READ, MAP_SHARED, fd, 0);
        // The mapping stays valid without the descriptor.
        close(fd);
        if (mapped == MAP_FAILED)
            continue;
        // One byte per page, rounded up: with pages of 4096 bytes, a file of 4097 needs two.
        std::vector<unsigned char> resident(std::size_t((size + pageSize - 1) / pageSize));
        // The lowest bit tells whether a page is resident. Whole pages are counted, so a small
        // file can count for more than its size.
        if (mincore(mapped, std::size_t(size), resident.data()) == 0)
            for (const unsigned char page : resident)
                bytes += (page & 1) ? double(pageSize) : 0;
        munmap(mapped, std::size_t(size));
    }
    return bytes / (1024.0 * 1024.0);
}

} // namespace bench
