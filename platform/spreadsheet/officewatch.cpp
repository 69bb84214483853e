#include "officewatch.h"

#include "officeconnection.h"
#include "officeenvironment.h"
#include "officepipes.h"
#include "orphanguard.h"
#include "processgroup.h"
#include "profiletemplate.h"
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
#include <filesystem>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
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
    const uno::Reference<container::XEnumeration> components =
        desktop->getComponents()->createEnumeration();
    while (components->hasMoreElements()) {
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
    const uno::Reference<container::XEnumeration> components =
        desktop->getComponents()->createEnumeration();
    while (components->hasMoreElements()) {
        const uno::Reference<util::XCloseable> document(components->nextElement(), uno::UNO_QUERY);
        if (document.is())
            document->close(true);
    }
}

int pollOnce(pollfd* fds, nfds_t count, int timeout) {
    int ready;
    while ((ready = poll(fds, count, timeout)) < 0 && errno == EINTR) {
    }
    return ready;
}

} // namespace

OfficeWatch::OfficeWatch(int channel, bool headless, std::string profileDir, std::string pipeName)
    : channel_(channel), headless_(headless), profileDir_(std::move(profileDir)),
      pipeName_(std::move(pipeName)) {}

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
    // watcher, which has the profile to remove.
    signal(SIGPIPE, SIG_IGN);
    // Made while this process has a single thread, as it may speak UNO.
    OrphanGuard guard([this](pid_t office) { takeOver(office); });
    fillProfile(profileDir_, officeArgv[0], headless_);
    // The office's temporary files go with its profile.
    const std::string temporary = profileDir_ + "/tmp";
    mkdir(temporary.c_str(), 0700);
    office_ = spawnOffice(officeArgv, officeEnvironment({"TMPDIR=" + temporary}).get());
    if (office_ > 0)
        guard.guard(office_);
    (void)!write(channel_, &office_, sizeof office_);
    if (office_ > 0)
        exitWatch_ = static_cast<int>(syscall(SYS_pidfd_open, office_, 0));
    if (exitWatch_ >= 0) {
        waitWhileHeld();
        if (!officeEnded(std::chrono::milliseconds(0)))
            endOnceNothingShows();
        while (waitpid(office_, nullptr, 0) < 0 && errno == EINTR) {
        }
        if (!groupEnded(office_, quitTimeout))
            endGroup(office_);
        removeRemains();
    } else {
        std::error_code ignored;
        std::filesystem::remove_all(profileDir_, ignored);
    }
    guard.release();
    // Now that the user is done with the office, nobody waits for this.
    if (exitWatch_ >= 0)
        makeWholeTemplate(officeArgv[0], headless_);
    return 0;
}

void OfficeWatch::waitWhileHeld() {
    // First the program's word that it watches the office by its id (or its end):
    // until then the office is not reaped, so that its id stays its own.
    char word;
    while (read(channel_, &word, 1) < 0 && errno == EINTR) {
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

uno::Reference<frame::XDesktop2> OfficeWatch::desktopOfOffice() const {
    try {
        return frame::Desktop::create(connectToOffice(
            pipeName_, [this] { return !officeEnded(std::chrono::milliseconds(0)); },
            connectionTimeout));
    } catch (...) {
        return {};
    }
}

bool OfficeWatch::waitUntilNothingShows(const uno::Reference<frame::XDesktop2>& desktop) const {
    for (;;) {
        try {
            if (shownDocuments(desktop) == 0)
                return true;
        } catch (const uno::Exception&) {
            // The office is going down, most likely quit by the user.
            return false;
        }
        if (officeEnded(lookAgain))
            return false;
    }
}

void OfficeWatch::endOnceNothingShows() {
    const uno::Reference<frame::XDesktop2> desktop = desktopOfOffice();
    if (!desktop.is()) {
        // An office that never answered is of no use to anyone.
        endOffice();
        return;
    }
    if (headless_ || waitUntilNothingShows(desktop)) {
        try {
            closeDocuments(desktop);
            desktop->terminate();
        } catch (const uno::Exception&) {
            // The office is going down.
        }
    }
    if (!officeEnded(quitTimeout))
        endOffice();
}

void OfficeWatch::takeOver(pid_t office) {
    // The watcher's descriptors are not the guard's: the office is watched anew.
    office_ = office;
    exitWatch_ = static_cast<int>(syscall(SYS_pidfd_open, office_, 0));
    // What the office holds is thrown away with its profile: once it shows
    // nothing, it has nothing to quit properly for.
    if (exitWatch_ >= 0 && !headless_) {
        if (const auto desktop = desktopOfOffice(); desktop.is())
            waitUntilNothingShows(desktop);
    }
    if (!groupEnded(office_, std::chrono::milliseconds(0)))
        endGroup(office_);
    removeRemains();
}

void OfficeWatch::removeRemains() const {
    std::error_code ignored;
    std::filesystem::remove_all(profileDir_, ignored);
    removeOfficePipes(pipeName_, profileDir_);
}

bool OfficeWatch::officeEnded(std::chrono::milliseconds wait) const {
    pollfd watched{exitWatch_, POLLIN, 0};
    return pollOnce(&watched, 1, static_cast<int>(wait.count())) > 0;
}

void OfficeWatch::endOffice() const {
    kill(-office_, SIGKILL);
    officeEnded(quitTimeout);
}

} // namespace spreadsheet
