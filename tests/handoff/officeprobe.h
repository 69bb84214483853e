#pragma once

#include <com/sun/star/frame/XDesktop2.hpp>
#include <com/sun/star/sheet/XSpreadsheetDocument.hpp>

#include <sys/types.h>

#include <string>
#include <vector>

// The offices a program started, seen from outside as a user would see them: by
// their processes, and through UNO on the pipe their arguments name.
namespace officeprobe {

struct OfficeProcess {
    pid_t pid = 0;
    std::string program;    // the file name of the running program: oosplash, soffice.bin
    std::string pipeName;   // the UNO pipe the office accepts on
    std::string profileDir; // its user profile
};

// Every live process of an office started by the program with that id.
std::vector<OfficeProcess> processesOf(pid_t program);

// Only the office processes themselves (soffice.bin), one per office.
std::vector<OfficeProcess> officesOf(pid_t program);

// Whether every thread of the process has stopped (SIGSTOP takes effect on each
// thread in its turn, after kill has returned).
bool allThreadsStopped(pid_t process);

// The office's desktop, over a connection of our own.
css::uno::Reference<css::frame::XDesktop2> desktopOn(const std::string& pipeName);

// The spreadsheet documents the office has open.
std::vector<css::uno::Reference<css::sheet::XSpreadsheetDocument>>
spreadsheetsOf(const css::uno::Reference<css::frame::XDesktop2>& desktop);

} // namespace officeprobe
