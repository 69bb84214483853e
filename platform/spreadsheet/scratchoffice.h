#pragma once

#include "orphanguard.h"

#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

namespace spreadsheet {

// An office the program starts for itself, never for the user: to set a profile
// template up. Whatever of it still runs when this object goes, or when this
// process ends without it going, is ended. Its temporary files go to a folder
// "tmp" in its profile folder, removed once it has ended.
class ScratchOffice {
public:
    // arguments[0] is the office's launcher, the others its arguments but the
    // profile's; variables ("NAME=value") are set in its environment.
    ScratchOffice(std::vector<std::string> arguments, const std::string& profileDir,
                  const std::vector<std::string>& variables = {});
    ~ScratchOffice();
    ScratchOffice(const ScratchOffice&) = delete;
    ScratchOffice& operator=(const ScratchOffice&) = delete;

    bool running();
    // Waits at most timeout for the office to end: true when it has ended of
    // itself with success. One still running then is ended.
    bool endsWell(std::chrono::seconds timeout);

private:
    void end();

    std::string temporary_;
    OrphanGuard guard_;
    pid_t pid_ = -1;
    bool ended_ = false;
    int status_ = 0;
};

} // namespace spreadsheet
