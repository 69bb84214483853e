#pragma once

#include <string>
#include <vector>

namespace bench {

// Qt wants a private run-time folder, and a side started without one warns at
// every start. Where the runner's environment names none, this is one of the
// runner's own, removed with it.
class RuntimeFolder {
public:
    RuntimeFolder();
    ~RuntimeFolder();
    RuntimeFolder(const RuntimeFolder&) = delete;
    RuntimeFolder& operator=(const RuntimeFolder&) = delete;

    // What a side's environment adds: XDG_RUNTIME_DIR, or nothing where the
    // runner's own is passed on.
    std::vector<std::string> environment() const;

private:
    std::string path_;
};

} // namespace bench
