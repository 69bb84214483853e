#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>

namespace spreadsheet {

// The detached process that starts one office and sees it to its end, after the
// program if need be. The program holds the office through a channel; once the
// program lets go (closes the channel, or ends), an office that shows no
// document is asked to quit, and one that shows documents is asked as soon as
// the user has closed the last of them. When the office has ended, its profile
// is removed; then, where there is none yet, the template of a whole session is
// made (see profiletemplate.h), which no one waits for.
class OfficeWatch {
public:
    // channel: the program's socket; headless: an office nobody can see, which
    // shows nothing; profileDir and pipeName: those of the office.
    OfficeWatch(int channel, bool headless, std::string profileDir, std::string pipeName);
    OfficeWatch(const OfficeWatch&) = delete;
    OfficeWatch& operator=(const OfficeWatch&) = delete;
    ~OfficeWatch();

    // Starts the office with the arguments (argv[0] its program) and returns once
    // it has ended, its profile is gone and the templates are made.
    int run(char* const* officeArgv);

private:
    void waitWhileHeld();
    void endOnceNothingShows();
    bool officeEnded(std::chrono::milliseconds wait) const;
    void endOffice() const;

    int channel_;
    bool headless_;
    std::string profileDir_;
    std::string pipeName_;
    pid_t office_ = -1;
    int exitWatch_ = -1; // a pidfd of the office
};

} // namespace spreadsheet
