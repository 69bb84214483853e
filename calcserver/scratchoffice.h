#pragma once

#include "officerun.h"

#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

namespace spreadsheet {

// An office the program starts for itself, never for the user: to set a profile
// template up, as one of the run's processes, the run's only office then.
// Whatever of it still runs when this object goes is ended; should this process
// end first, the run's guard or the next sweep ends it (see officewatch.h).
class ScratchOffice {
public:
    // arguments[0] is the office's launcher, the others its arguments but the
    // profile's; variables ("NAME=value") are set in its environment.
    ScratchOffice(std::vector<std::string> arguments, const std::string& profileDir,
                  const OfficeRun& run, const std::vector<std::string>& variables = {});
    ~ScratchOffice();
    ScratchOffice(const ScratchOffice&) = delete;
    ScratchOffice& operator=(const ScratchOffice&) = delete;

    bool running();
    // Waits at most timeout for the office to end: true when it has ended of
    // itself with success. One still running then is ended.
    bool endsWell(std::chrono::seconds timeout);

private:
    void end();

    OfficeRun run_;
    pid_t pid_ = -1;
    bool ended_ = false;
    int status_ = 0;
};

} // namespace spreadsheet
