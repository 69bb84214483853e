#pragma once

#include <string>
#include <vector>

// The file cache of the files a side reads, for starts with a cold cache.
namespace bench {

// Drops the cached pages of these files. Pages that a running process has
// mapped stay; files that cannot be opened are passed over.
void evictFromFileCache(const std::vector<std::string>& files);

// Megabytes of these files that the file cache holds now.
double cachedMegabytes(const std::vector<std::string>& files);

} // namespace bench
