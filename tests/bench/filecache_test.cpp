#include "filecache.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

using namespace bench;

namespace {

// A file of that many megabytes, written through to the disk so that its
// cached pages are clean and can be dropped. Kept beside the test, in the
// build folder, where the file system is a disk's rather than memory's.
std::string writtenFile(int megabytes) {
    const std::string path = "filecache_test-" + std::to_string(getpid());
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    EXPECT_GE(fd, 0);
    const std::vector<char> block(1024 * 1024, 'x');
    for (int i = 0; i < megabytes; ++i)
        EXPECT_EQ(write(fd, block.data(), block.size()), ssize_t(block.size()));
    fsync(fd);
    close(fd);
    return path;
}

} // namespace

TEST(FileCache, EvictsWhatWasCachedAndTellsHowMuchIsCached) {
    const std::string path = writtenFile(4);
    EXPECT_NEAR(cachedMegabytes({path}), 4.0, 0.01);

    evictFromFileCache({path, "/no/such/file"});
    EXPECT_LT(cachedMegabytes({path}), 0.01);

    // Reading it brings it back.
    std::FILE* file = std::fopen(path.c_str(), "rb");
    ASSERT_NE(file, nullptr);
    char buffer[65536];
    while (std::fread(buffer, 1, sizeof buffer, file) > 0) {
    }
    std::fclose(file);
    EXPECT_NEAR(cachedMegabytes({path, path, "/no/such/file"}), 8.0, 0.01);
    std::remove(path.c_str());
}
