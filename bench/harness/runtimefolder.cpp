/*
 * Creates a temporary run-time folder when XDG_RUNTIME_DIR is unset, and deletes it with the
 * object, which must therefore outlive the sides using it.
 */
#include "runtimefolder.h"

#include <filesystem>
#include <stdlib.h>

namespace bench {

RuntimeFolder::RuntimeFolder() {
    if (std::getenv("XDG_RUNTIME_DIR"))
        return;
    // mkdtemp makes it readable by its owner alone, as Qt requires.
    std::string pattern =
        (std::filesystem::temp_directory_path() / "bench-runtime-XXXXXX").string();
    // On failure path_ stays empty, so nothing is added or removed.
    if (mkdtemp(pattern.data()))
        path_ = pattern;
}

RuntimeFolder::~RuntimeFolder() {
    if (!path_.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
}

std::vector<std::string> RuntimeFolder::environment() const {
    if (path_.empty())
        return {};
    return {"XDG_RUNTIME_DIR=" + path_};
}

} // namespace bench
