#pragma once

#include <com/sun/star/frame/XDesktop2.hpp>

#include <sys/types.h>

#include <chrono>
#include <string>

namespace spreadsheet {

// The detached process that starts one office and sees it to its end, after the
// program if need be. The program holds the office through a channel; once the
// program lets go (closes the channel, or ends), an office that shows no
// document is asked to quit, and one that shows documents is asked as soon as
// the user has closed the last of them. When the office has ended, its profile
// is removed, with its temporary files (in the profile folder) and the sockets
// it left; then, where there is none yet, the template of a whole session is
// made (see profiletemplate.h), which no one waits for.
//
// Should the watcher itself end before its office (killed, crashed, ended by
// the system for want of memory), a guard it made at its start takes over (see
// orphanguard.h): it ends an office that shows no document at once, and one
// that shows the user's documents once the user has closed them, then removes
// what the watcher would have.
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
    // Runs in the guard, once the watcher has gone.
    void takeOver(pid_t office);
    // Connects to the office; empty when it does not answer.
    css::uno::Reference<css::frame::XDesktop2> desktopOfOffice() const;
    // Returns once the office shows no document (true) or is going down (false).
    bool waitUntilNothingShows(const css::uno::Reference<css::frame::XDesktop2>& desktop) const;
    void removeRemains() const;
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
