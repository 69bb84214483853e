/*
 * Tries an office's UNO pipe until the office hands over its component context. Each refused
 * attempt is followed by a look at the process, then at the deadline, then by a short sleep; a
 * dead process or a passed deadline ends the loop with an officeStartFailure.
 */
#include "officeconnection.h"

#include "officeprocess.h"
#include "unobootstrap.h"

#include <com/sun/star/bridge/UnoUrlResolver.hpp>
#include <com/sun/star/connection/NoConnectException.hpp>

#include <thread>

using namespace css;

namespace spreadsheet {
namespace {

constexpr auto connectionRetry = std::chrono::milliseconds(20);

} // namespace

uno::Reference<uno::XComponentContext> connectToOffice(const std::string& pipeName,
                                                       const std::function<bool()>& alive,
                                                       std::chrono::seconds timeout) {
    uno::Reference<uno::XComponentContext> local;
    try {
        local = localUnoContext();
    } catch (const uno::Exception&) {
        throw officeStartFailure("l'environnement UNO est incomplet");
    }
    const uno::Reference<bridge::XUnoUrlResolver> resolver = bridge::UnoUrlResolver::create(local);
    // The name goes in unescaped: it must be ASCII, without the ',' and ';' that separate the
    // parts of a UNO URL.
    const rtl::OUString url = "uno:pipe,name=" + rtl::OUString::createFromAscii(pipeName.c_str()) +
                              ";urp;StarOffice.ComponentContext";
    // A steady clock, so that setting the system time neither shortens nor stretches the wait.
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        try {
            return uno::Reference<uno::XComponentContext>(resolver->resolve(url),
                                                          uno::UNO_QUERY_THROW);
        } catch (const connection::NoConnectException&) {
        }
        // Comes after the attempt, so even a zero timeout gets one try, and a dead office is
        // reported without waiting for the deadline.
        if (!alive())
            throw officeStartFailure("le programme s'est arrêté au démarrage");
        if (std::chrono::steady_clock::now() >= deadline)
            throw officeStartFailure("il ne répond pas");
        std::this_thread::sleep_for(connectionRetry);
    }
}

} // namespace spreadsheet
