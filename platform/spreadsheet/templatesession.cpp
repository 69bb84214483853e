#include "templatesession.h"

#include "fileurl.h"
#include "officeconnection.h"
#include "scratchoffice.h"

#include <com/sun/star/awt/Toolkit.hpp>
#include <com/sun/star/awt/XToolkitExperimental.hpp>
#include <com/sun/star/beans/NamedValue.hpp>
#include <com/sun/star/beans/PropertyValue.hpp>
#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/configuration/theDefaultProvider.hpp>
#include <com/sun/star/frame/Desktop.hpp>
#include <com/sun/star/lang/XMultiServiceFactory.hpp>
#include <com/sun/star/util/XChangesBatch.hpp>
#include <com/sun/star/util/XCloseable.hpp>

#include <filesystem>
#include <unistd.h>

using namespace css;
using uno::UNO_QUERY_THROW;

namespace spreadsheet {
namespace {

constexpr auto startTimeout = std::chrono::seconds(60);
constexpr auto quitTimeout = std::chrono::seconds(30);

// Opens a new Calc document in a window, as an export does, lets the office do
// all it does once the window shows (the notices it shows once, the toolbars
// and sidebar it sets up) and closes the document unsaved.
void openAndCloseDocument(const uno::Reference<uno::XComponentContext>& context,
                          const uno::Reference<frame::XDesktop2>& desktop) {
    beans::PropertyValue shown;
    shown.Name = "Hidden";
    shown.Value <<= false;
    const uno::Reference<util::XCloseable> document(
        desktop->loadComponentFromURL("private:factory/scalc", "_blank", 0,
                                      uno::Sequence<beans::PropertyValue>(&shown, 1)),
        UNO_QUERY_THROW);
    uno::Reference<awt::XToolkitExperimental>(awt::Toolkit::create(context), UNO_QUERY_THROW)
        ->processEventsToIdle();
    document->close(true);
}

// Forgets the place of the session's window, which was on no one's screen: the
// offices started from the template place their first window as a new office
// does.
void forgetWindowPlace(const uno::Reference<uno::XComponentContext>& context) {
    beans::NamedValue path;
    path.Name = "nodepath";
    path.Value <<= rtl::OUString("/org.openoffice.Setup/Office/Factories/"
                                 "org.openoffice.Setup:Factory['com.sun.star.sheet."
                                 "SpreadsheetDocument']");
    const uno::Any argument(path);
    const uno::Reference<beans::XPropertySet> factory(
        configuration::theDefaultProvider::get(context)->createInstanceWithArguments(
            "com.sun.star.configuration.ConfigurationUpdateAccess",
            uno::Sequence<uno::Any>(&argument, 1)),
        UNO_QUERY_THROW);
    factory->setPropertyValue("ooSetupFactoryWindowAttributes", uno::Any(rtl::OUString()));
    uno::Reference<util::XChangesBatch>(factory, UNO_QUERY_THROW)->commitChanges();
}

} // namespace

bool runTemplateSession(const std::string& profileDir, const std::string& launcher, bool headless) {
    const std::string pipeName = "scopelune-template-" + std::to_string(getpid()) + "-" +
                                 std::filesystem::path(profileDir).filename().string();
    std::vector<std::string> arguments{launcher,
                                       "-env:UserInstallation=" + fileUrl(profileDir),
                                       "--accept=pipe,name=" + pipeName + ";urp;",
                                       "--norestore",
                                       "--nologo",
                                       "--nodefault"};
    std::vector<std::string> environment;
    if (headless) {
        arguments.emplace_back("--headless");
    } else {
        // A session with windows as an office with a display has, drawn where
        // no one sees them: into memory, by the office's own headless backend.
        environment.emplace_back("SAL_USE_VCLPLUGIN=svp");
    }
    ScratchOffice office(std::move(arguments), environment);
    bool quitting = false;
    try {
        const auto context = connectToOffice(
            pipeName, [&] { return office.running(); }, startTimeout);
        const uno::Reference<frame::XDesktop2> desktop = frame::Desktop::create(context);
        openAndCloseDocument(context, desktop);
        forgetWindowPlace(context);
        quitting = true;
        desktop->terminate();
    } catch (const uno::Exception&) {
        // Once asked to quit, the office may close the connection before it answers.
    } catch (const std::runtime_error&) {
        // It did not answer.
    }
    return quitting && office.endsWell(quitTimeout);
}

} // namespace spreadsheet
