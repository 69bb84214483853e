#include "unobootstrap.h"

#include "officeinstallation.h"

#include <cppuhelper/bootstrap.hxx>
#include <rtl/bootstrap.h>
#include <rtl/ustring.hxx>

namespace spreadsheet {

css::uno::Reference<css::uno::XComponentContext> localUnoContext() {
    static const css::uno::Reference<css::uno::XComponentContext> context = [] {
        const auto url = [](const char* file) {
            return rtl::OStringToOUString(("file://" + officeProgramDir() + "/" + file).c_str(),
                                          RTL_TEXTENCODING_UTF8);
        };
        // The office's fundamental settings complete those of the UNO runtime, as
        // when the office itself starts: they name the office's own type libraries.
        rtl_bootstrap_setIniFileName(url("fundamentalrc").pData);
        return cppu::defaultBootstrap_InitialComponentContext(url("unorc"));
    }();
    return context;
}

} // namespace spreadsheet
