#include "unobootstrap.h"

#include "officeinstallation.h"

#include <cppuhelper/bootstrap.hxx>
#include <rtl/bootstrap.h>
#include <rtl/ustring.hxx>

#include <signal.h>

namespace spreadsheet {
namespace {

void ignoreSignal(int) {}

// UNO's bridges write to an office's pipe with plain send(): where the office
// has just gone (killed, crashed), the write would end this process with
// SIGPIPE instead of failing, and the bridge reporting the office's end. A
// handler that does nothing, unlike ignoring the signal, goes with an exec:
// the programs this process starts get the default action.
void survivePipesToEndedOffices() {
    struct sigaction current {};
    if (sigaction(SIGPIPE, nullptr, &current) != 0 || current.sa_handler != SIG_DFL)
        return;
    struct sigaction none {};
    none.sa_handler = ignoreSignal;
    none.sa_flags = SA_RESTART;
    sigemptyset(&none.sa_mask);
    sigaction(SIGPIPE, &none, nullptr);
}

} // namespace

css::uno::Reference<css::uno::XComponentContext> localUnoContext() {
    static const css::uno::Reference<css::uno::XComponentContext> context = [] {
        const auto url = [](const char* file) {
            return rtl::OStringToOUString(("file://" + officeProgramDir() + "/" + file).c_str(),
                                          RTL_TEXTENCODING_UTF8);
        };
        // The office's fundamental settings complete those of the UNO runtime, as
        // when the office itself starts: they name the office's own type libraries.
        rtl_bootstrap_setIniFileName(url("fundamentalrc").pData);
        survivePipesToEndedOffices();
        return cppu::defaultBootstrap_InitialComponentContext(url("unorc"));
    }();
    return context;
}

} // namespace spreadsheet
