#pragma once

#include "officerun.h"

#include <sys/types.h>

namespace spreadsheet {

// The detached process that starts one office, in a run of its own (see
// officerun.h), and sees it to its end, after the program if need be. The
// program holds the office through a channel; once the program lets go (closes
// the channel, or ends), an office that shows no document is asked to quit, and
// one that shows documents is asked as soon as the user has closed the last of
// them; one that does not answer within the office's answer deadline is ended.
// When the office has ended, whatever of the run still runs is ended, and its
// profile and sockets are removed; then the profile templates that are missing
// are made (see profiletemplate.h), which no one waits for, and the run's folder
// goes.
//
// At its start the watcher makes a guard (see orphanguard.h), a copy of itself
// that holds the program's channel too and takes no notice of SIGTERM: should
// the watcher end before its run (killed, crashed, ended by the system for want
// of memory, SIGTERM as at the end of a session), the guard carries on from
// there as the watcher would have, but makes no template. Where the watcher and
// its guard both went, the run is left behind: the next sweep (see runsweep.h)
// sees it to its end.
class OfficeWatch {
public:
    // channel: the program's socket; headless: an office nobody can see, which
    // shows nothing; run: the run the program made for the office.
    OfficeWatch(int channel, bool headless, OfficeRun run);
    OfficeWatch(const OfficeWatch&) = delete;
    OfficeWatch& operator=(const OfficeWatch&) = delete;
    ~OfficeWatch();

    // Starts the office with the arguments (argv[0] its program) and returns once
    // it has ended, its run is gone and the templates are made.
    int run(char* const* officeArgv);

private:
    void waitWhileHeld(bool first);
    // Runs in the guard, once the watcher has gone.
    void takeOver(pid_t office);

    int channel_;
    bool headless_;
    OfficeRun run_;
    pid_t office_ = -1;
    int exitWatch_ = -1; // a pidfd of the office's launcher
};

// Sees an office of a run to its end once nobody holds it any more: asks it to
// quit once it shows no document (at once when headless, or when it does not
// answer, ends it then), ends whatever of the run still runs, and removes the
// office's profile and sockets. officeEnded tells whether the office has ended,
// waiting at most the time given.
void endOfficeOfRun(const OfficeRun& run, bool headless);

} // namespace spreadsheet
