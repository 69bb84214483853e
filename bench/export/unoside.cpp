// The peer side of export_bench: what the export cannot do without. LibreOffice
// starts on a profile it has used before, a visible Calc document is opened and
// the same 603 cells are written by bare UNO calls, one call per cell, timed from
// the office's start to the last cell. Then the office is asked to quit.
//   unoside PROFILE-FOLDER

#include "figures.h"

#include <com/sun/star/beans/PropertyValue.hpp>
#include <com/sun/star/bridge/UnoUrlResolver.hpp>
#include <com/sun/star/connection/NoConnectException.hpp>
#include <com/sun/star/container/XIndexAccess.hpp>
#include <com/sun/star/frame/Desktop.hpp>
#include <com/sun/star/sheet/XSpreadsheetDocument.hpp>
#include <com/sun/star/table/XCell.hpp>
#include <com/sun/star/table/XCellRange.hpp>
#include <com/sun/star/text/XTextRange.hpp>
#include <com/sun/star/util/XCloseable.hpp>
#include <cppuhelper/bootstrap.hxx>
#include <rtl/bootstrap.h>

#include <chrono>
#include <cstdio>
#include <signal.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

using namespace css;

namespace {

const std::string program = LIBREOFFICE_PROGRAM_DIR;

// Takes 7-bit text only: createFromAscii does not decode UTF-8.
rtl::OUString fromAscii(const std::string& text) {
    return rtl::OUString::createFromAscii(text.c_str());
}

// Builds a local UNO context from the installation's own files, then asks its resolver for the
// office's remote context until the pipe answers. Throws when the office ends first or the
// attempts run out.
uno::Reference<uno::XComponentContext> connect(const std::string& pipe, pid_t office) {
    // Has to come before the bootstrap below, which looks up its settings through this file.
    rtl_bootstrap_setIniFileName(fromAscii("file://" + program + "/fundamentalrc").pData);
    const auto local =
        cppu::defaultBootstrap_InitialComponentContext(fromAscii("file://" + program + "/unorc"));
    const auto resolver = bridge::UnoUrlResolver::create(local);
    const rtl::OUString url =
        fromAscii("uno:pipe,name=" + pipe + ";urp;StarOffice.ComponentContext");
    // 3000 attempts with 20 ms between them allow the office at least 60 s.
    for (int attempt = 0; attempt < 3000; ++attempt) {
        try {
            // Only a refused connection is tried again; another UNO exception leaves the loop for
            // main's handler.
            return uno::Reference<uno::XComponentContext>(resolver->resolve(url),
                                                          uno::UNO_QUERY_THROW);
        } catch (const connection::NoConnectException&) {
        }
        // WNOHANG gives 0 while the launcher runs and its pid once it has ended, so a failed start
        // does not use up all the attempts.
        if (waitpid(office, nullptr, WNOHANG) == office)
            break;
        // The pause also limits precision: an office that is ready just after an attempt is
        // noticed some 20 ms late, which start_ms includes.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    throw std::runtime_error("the office did not answer");
}

} // namespace

// Four clock readings cut the run into three phases without gaps, so start_ms, document_ms and
// cells_ms add up to export_ms.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: unoside PROFILE-FOLDER\n");
        return 2;
    }
    // The pid gives each run a pipe of its own, so the resolver cannot reach another run's office.
    const std::string pipe = "exportbench-" + std::to_string(getpid());
    const std::string launcher = program + "/oosplash";
    const std::string profile = std::string("-env:UserInstallation=file://") + argv[1];
    const std::string accept = "--accept=pipe,name=" + pipe + ";urp;";
    const char* officeArgv[] = {launcher.c_str(), profile.c_str(), accept.c_str(), "--norestore",
                                "--nologo",       "--nodefault",   nullptr};

    // Read before the spawn, so that creating the process counts as part of the start.
    const long long started = bench::monotonicNanoseconds();
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // With no group set in the attributes, the child leads a new group whose id is its own pid.
    // The kill at the end relies on this to reach the launcher's children as well.
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    pid_t office = 0;
    const int failed = posix_spawn(&office, launcher.c_str(), nullptr, &attributes,
                                   const_cast<char* const*>(officeArgv), environ);
    posix_spawnattr_destroy(&attributes);
    if (failed != 0) {
        std::perror("oosplash");
        return 1;
    }
    int status = 0;
    try {
        const auto desktop = frame::Desktop::create(connect(pipe, office));
        const long long connected = bench::monotonicNanoseconds();
        beans::PropertyValue hidden;
        hidden.Name = "Hidden";
        // The document is shown, as drawing it is part of what is measured.
        hidden.Value <<= false;
        const uno::Reference<sheet::XSpreadsheetDocument> document(
            desktop->loadComponentFromURL("private:factory/scalc", "_blank", 0,
                                          uno::Sequence<beans::PropertyValue>(&hidden, 1)),
            uno::UNO_QUERY_THROW);
        const uno::Reference<container::XIndexAccess> sheets(document->getSheets(),
                                                             uno::UNO_QUERY_THROW);
        const uno::Reference<table::XCellRange> sheet(sheets->getByIndex(0), uno::UNO_QUERY_THROW);
        const long long opened = bench::monotonicNanoseconds();
        const char* header[] = {"x", "y", "dia"};
        for (int column = 0; column < 3; ++column) {
            uno::Reference<text::XTextRange>(sheet->getCellByPosition(column, 0),
                                             uno::UNO_QUERY_THROW)
                ->setString(fromAscii(header[column]));
        }
        // Row 0 holds the header, so 3 + 200 x 3 makes 603 cells. Row 1 gets 20, 27 and 6.1; in
        // row 200 the second product wraps, 2600 % 1900 = 700, which gives 1413, 714 and 5.
        for (int row = 1; row <= 200; ++row) {
            sheet->getCellByPosition(0, row)->setValue(13 + row * 7 % 1900);
            sheet->getCellByPosition(1, row)->setValue(14 + row * 13 % 1900);
            sheet->getCellByPosition(2, row)->setValue(5 + row % 20 + 0.1 * (row % 10));
        }
        const long long lastCell = bench::monotonicNanoseconds();
        // Printed before the office is closed, so closing adds nothing to the figures.
        bench::printFigure("export_ms", double(lastCell - started) / 1e6);
        bench::printFigure("start_ms", double(connected - started) / 1e6);
        bench::printFigure("document_ms", double(opened - connected) / 1e6);
        bench::printFigure("cells_ms", double(lastCell - opened) / 1e6);
        try {
            // Passing true hands the closing over to whoever objects to it.
            uno::Reference<util::XCloseable>(document, uno::UNO_QUERY_THROW)->close(true);
            desktop->terminate();
        } catch (const uno::Exception&) {
            // The connection goes down with the office.
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        status = 1;
    } catch (const uno::Exception& error) {
        // UNO exceptions do not derive from std::exception, so they need this handler of their
        // own.
        std::fprintf(stderr, "%s\n",
                     rtl::OUStringToOString(error.Message, RTL_TEXTENCODING_UTF8).getStr());
        status = 1;
    }
    // After a failure nobody has asked the office to quit, and the wait below could last for ever
    // without the kill.
    if (status != 0)
        kill(-office, SIGKILL);
    waitpid(office, nullptr, 0);
    return status;
}
