/*
 * Finds the offices a program started by searching /proc for command lines whose pipe name carries
 * that program's id, then looks into them over UNO. processesOf does the search and officesOf
 * narrows its result to the office processes themselves. The pipe name found there is what
 * desktopOn connects to, and the desktop it returns is what spreadsheetsOf takes.
 * allThreadsStopped stands apart and reads only thread states.
 */
#include "officeprobe.h"

#include "calcserver/officeconnection.h"

#include <com/sun/star/container/XEnumeration.hpp>
#include <com/sun/star/container/XEnumerationAccess.hpp>
#include <com/sun/star/frame/Desktop.hpp>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <list>

using namespace css;

namespace officeprobe {
namespace {

// A process may end while it is read: its arguments are then none. Read with
// plain stdio, as a stream's buffer throws when reading a vanished process fails.
std::vector<std::string> argumentsOf(const std::filesystem::path& process) {
    std::string all;
    if (std::FILE* in = std::fopen((process / "cmdline").c_str(), "rb")) {
        char buffer[4096];
        std::size_t count;
        // The count goes along to append because the block holds NUL bytes, at which a plain C
        // string would end.
        while ((count = std::fread(buffer, 1, sizeof buffer, in)) > 0)
            all.append(buffer, count);
        std::fclose(in);
    }
    std::vector<std::string> arguments;
    std::size_t start = 0;
    // Each argument in cmdline ends with a NUL, so "a\0b\0" gives "a" and "b". Text after the last
    // NUL is not taken.
    for (std::size_t end; (end = all.find('\0', start)) != std::string::npos; start = end + 1)
        arguments.push_back(all.substr(start, end - start));
    return arguments;
}

// Empty both when the prefix is absent and when nothing follows it; the callers take either as no
// match.
std::string afterPrefix(const std::string& text, const std::string& prefix) {
    return text.rfind(prefix, 0) == 0 ? text.substr(prefix.size()) : std::string();
}

// Undoes percent encoding: "/tmp/a%20b" becomes "/tmp/a b". A '%' with fewer than two characters
// after it is copied as it stands.
std::string decodedPath(const std::string& fileUrl) {
    std::string path;
    for (std::size_t i = 0; i < fileUrl.size(); ++i) {
        if (fileUrl[i] == '%' && i + 2 < fileUrl.size()) {
            path += static_cast<char>(std::stoi(fileUrl.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            path += fileUrl[i];
        }
    }
    return path;
}

} // namespace

std::vector<OfficeProcess> processesOf(pid_t program) {
    // The closing hyphen keeps program 12 from matching the pipes of program 123.
    const std::string ownPipe = "scopelune-" + std::to_string(program) + "-";
    std::vector<OfficeProcess> found;
    std::error_code ignored;
    // With the error code, a /proc that cannot be opened gives an empty result instead of an
    // exception.
    for (const auto& entry : std::filesystem::directory_iterator("/proc", ignored)) {
        const std::string name = entry.path().filename();
        // Only entries named by digits alone are processes.
        if (name.find_first_not_of("0123456789") != std::string::npos)
            continue;
        const std::vector<std::string> arguments = argumentsOf(entry.path());
        OfficeProcess process;
        for (const std::string& argument : arguments) {
            if (const std::string pipe = afterPrefix(argument, "--accept=pipe,name=");
                !pipe.empty())
                process.pipeName = pipe.substr(0, pipe.find(';'));
            if (const std::string url = afterPrefix(argument, "-env:UserInstallation=file://");
                !url.empty())
                process.profileDir = decodedPath(url);
        }
        // This also drops processes without a pipe argument; front() below needs at least one
        // argument.
        if (process.pipeName.rfind(ownPipe, 0) != 0 || arguments.empty())
            continue;
        process.pid = std::stoi(name);
        process.program = std::filesystem::path(arguments.front()).filename();
        found.push_back(process);
    }
    return found;
}

std::vector<OfficeProcess> officesOf(pid_t program) {
    std::vector<OfficeProcess> offices;
    for (const OfficeProcess& process : processesOf(program)) {
        if (process.program == "soffice.bin")
            offices.push_back(process);
    }
    return offices;
}

uno::Reference<frame::XDesktop2> desktopOn(const std::string& pipeName) {
    // Kept for the life of the test: the desktop goes with its connection.
    static std::list<spreadsheet::OfficeConnection> connections;
    // A list never moves its elements, so earlier connections stay in place as more are added.
    // Each call opens another one, even on a pipe used before.
    const auto& connection = connections.emplace_back(
        pipeName, [] { return true; }, std::chrono::seconds(20));
    return frame::Desktop::create(connection.context());
}

std::vector<uno::Reference<sheet::XSpreadsheetDocument>>
spreadsheetsOf(const uno::Reference<frame::XDesktop2>& desktop) {
    std::vector<uno::Reference<sheet::XSpreadsheetDocument>> documents;
    const uno::Reference<container::XEnumeration> components =
        desktop->getComponents()->createEnumeration();
    while (components->hasMoreElements()) {
        // The query gives an empty reference for a component that is no spreadsheet, such as a
        // text document, and it is then skipped.
        uno::Reference<sheet::XSpreadsheetDocument> document(components->nextElement(),
                                                             uno::UNO_QUERY);
        if (document.is())
            documents.push_back(document);
    }
    return documents;
}

bool allThreadsStopped(pid_t process) {
    namespace fs = std::filesystem;
    std::error_code error;
    fs::directory_iterator tasks("/proc/" + std::to_string(process) + "/task", error);
    // A process that has gone counts as not stopped.
    if (error) {
        return false;
    }
    for (const fs::directory_entry& task : tasks) {
        std::ifstream stat(task.path() / "stat");
        std::string line;
        std::getline(stat, line);
        // The state follows the name, which is in brackets and may hold blanks.
        const std::size_t nameEnd = line.rfind(')');
        // A line reads "1234 (name) T ...", so the state stands two characters after the last
        // bracket. A thread that ended meanwhile gives an empty line, and the answer is false.
        if (nameEnd == std::string::npos || nameEnd + 2 >= line.size()) {
            return false;
        }
        const char state = line[nameEnd + 2];
        // The kernel shows 'T' for a thread stopped by a signal and 't' for one stopped by a
        // tracer.
        if (state != 'T' && state != 't') {
            return false;
        }
    }
    return true;
}

} // namespace officeprobe
