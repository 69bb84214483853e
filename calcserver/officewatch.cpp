#include "officewatch.h"

#include "officeconnection.h"
#include "officeenvironment.h"
#include "officepipes.h"
#include "orphanguard.h"
#include "profiletemplate.h"
#include "runprocesses.h"
#include "spawnoffice.h"

#include <com/sun/star/awt/XWindow2.hpp>
#include <com/sun/star/container/XEnumeration.hpp>
#include <com/sun/star/container/XEnumerationAccess.hpp>
#include <com/sun/star/frame/Desktop.hpp>
#include <com/sun/star/frame/XController.hpp>
#include <com/sun/star/frame/XFrame.hpp>
#include <com/sun/star/frame/XModel.hpp>
#include <com/sun/star/util/XCloseable.hpp>

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace css;

namespace spreadsheet {
namespace {

constexpr auto connectionTimeout = std::chrono::seconds(5);
constexpr auto lookAgain = std::chrono::milliseconds(200);
constexpr auto quitTimeout = std::chrono::seconds(10);

// Documents whose window is shown: hidden documents and the start centre count
// for nothing.
int shownDocuments(const uno::Reference<frame::XDesktop2>& desktop) {
    int shown = 0;
    const uno::Reference<container::XEnumerationAccess> access = desktop->getComponents();
    if (!access.is())
        return 0;
    const uno::Reference<container::XEnumeration> components = access->createEnumeration();
    while (components.is() && components->hasMoreElements()) {
        const uno::Reference<frame::XModel> model(components->nextElement(), uno::UNO_QUERY);
        const auto controller = model.is() ? model->getCurrentController() : nullptr;
        const auto frame = controller.is() ? controller->getFrame() : nullptr;
        const uno::Reference<awt::XWindow2> window(
            frame.is() ? frame->getContainerWindow() : nullptr, uno::UNO_QUERY);
        if (window.is() && window->isVisible())
            ++shown;
    }
    return shown;
}

// Closes the documents nobody sees, unsaved, so that nothing holds the office
// back from quitting.
void closeDocuments(const uno::Reference<frame::XDesktop2>& desktop) {
    const uno::Reference<container::XEnumerationAccess> access = desktop->getComponents();
    const uno::Reference<container::XEnumeration> components =
        access.is() ? access->createEnumeration() : nullptr;
    while (components.is() && components->hasMoreElements()) {
        const uno::Reference<util::XCloseable> document(components->nextElement(), uno::UNO_QUERY);
        if (document.is())
            document->close(true);
    }
}

// Returns once the office shows no document (true), or is going down or no
// longer answers (false).
bool waitUntilNothingShows(OfficeConnection& connection,
                           const uno::Reference<frame::XDesktop2>& desktop) {
    for (;;) {
        try {
            if (connection.request([&] { return shownDocuments(desktop); }) == 0)
                return true;
        } catch (const uno::Exception&) {
            return false;
        }
        std::this_thread::sleep_for(lookAgain);
    }
}

// Asks the office to quit once it shows nothing (at once when headless); false
// when it does not answer.
bool askToQuit(const OfficeRun& run, bool headless) {
    try {
        OfficeConnection connection(
            run.pipeName(), [&] { return !processesOfRun(run).empty(); }, connectionTimeout);
        const uno::Reference<frame::XDesktop2> desktop =
            connection.request([&] { return frame::Desktop::create(connection.context()); });
        if (headless || waitUntilNothingShows(connection, desktop)) {
            connection.request([&] {
                closeDocuments(desktop);
                desktop->terminate();
            });
        }
        return !connection.cut();
    } catch (const uno::Exception&) {
        // Going down, most likely quit by the user; or no longer answering.
    } catch (const std::runtime_error&) {
        // It never answered.
        return false;
    }
    return true;
}

int pollOnce(pollfd* fds, nfds_t count, int timeout) {
    int ready;
    while ((ready = poll(fds, count, timeout)) < 0 && errno == EINTR) {
    }
    return ready;
}

void removeRun(const OfficeRun& run) {
    std::error_code ignored;
    std::filesystem::remove_all(run.root(), ignored);
}

} // namespace

void endOfficeOfRun(const OfficeRun& run, bool headless) {
    if (!processesOfRun(run).empty() && askToQuit(run, headless))
        runEnded(run, quitTimeout);
    endRun(run);
    removeRunPipes(run);
    std::error_code ignored;
    std::filesystem::remove_all(run.profile(), ignored);
}

OfficeWatch::OfficeWatch(int channel, bool headless, OfficeRun run)
    : channel_(channel), headless_(headless), run_(std::move(run)) {}

OfficeWatch::~OfficeWatch() {
    if (exitWatch_ >= 0)
        close(exitWatch_);
    close(channel_);
}

int OfficeWatch::run(char* const* officeArgv) {
    // The office's processes that outlive its launcher become ours, to be waited
    // for and reaped.
    prctl(PR_SET_CHILD_SUBREAPER, 1);
    // A write to an office that has just gone fails rather than ending the
    // watcher, which has the run to remove.
    signal(SIGPIPE, SIG_IGN);
    const int held = holdRun(run_);
    // Made while this process has a single thread, as it may speak UNO.
    OrphanGuard guard([this](pid_t office) { takeOver(office); });
    mkdir(run_.temporary().c_str(), 0700);
    mkdir(run_.configuration().c_str(), 0700);
    mkdir(run_.profile().c_str(), 0700);
    if (headless_)
        close(open(run_.headlessMark().c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600));
    fillProfile(run_, officeArgv[0], headless_);
    office_ = spawnOffice(officeArgv, officeEnvironment(run_).get());
    guard.guard(office_);
    (void)!write(channel_, &office_, sizeof office_);
    if (office_ > 0)
        exitWatch_ = static_cast<int>(syscall(SYS_pidfd_open, office_, 0));
    if (exitWatch_ >= 0)
        waitWhileHeld(true);
    endOfficeOfRun(run_, headless_);
    if (office_ > 0)
        waitpid(office_, nullptr, WNOHANG);
    // Now that the user is done with the office, nobody waits for this.
    if (exitWatch_ >= 0)
        makeTemplates(run_, officeArgv[0], headless_);
    removeRun(run_);
    guard.release();
    if (held >= 0)
        close(held);
    return 0;
}

void OfficeWatch::waitWhileHeld(bool first) {
    // First the program's word that it watches the office by its id (or its end):
    // until then the office is not reaped, so that its id stays its own.
    char word;
    if (first) {
        while (read(channel_, &word, 1) < 0 && errno == EINTR) {
        }
    }
    pollfd watched[] = {{channel_, POLLIN, 0}, {exitWatch_, POLLIN, 0}};
    while (pollOnce(watched, 2, -1) >= 0) {
        if (watched[1].revents)
            return;
        if (watched[0].revents) {
            const ssize_t got = read(channel_, &word, 1);
            if (got == 0 || (got < 0 && errno != EINTR && errno != EAGAIN))
                return; // released
        }
    }
}

void OfficeWatch::takeOver(pid_t office) {
    // The watcher's descriptors of the office are not the guard's: it is watched
    // anew, while the program holds it.
    office_ = office;
    exitWatch_ = office > 0 ? static_cast<int>(syscall(SYS_pidfd_open, office, 0)) : -1;
    if (exitWatch_ >= 0)
        waitWhileHeld(false);
    endOfficeOfRun(run_, headless_);
    removeRun(run_);
}

} // namespace spreadsheet
