#include "templatesession.h"

#include "officeconnection.h"
#include "officepipes.h"
#include "scratchoffice.h"

#include <com/sun/star/awt/Toolkit.hpp>
#include <com/sun/star/awt/XToolkitExperimental.hpp>
#include <com/sun/star/beans/PropertyValue.hpp>
#include <com/sun/star/frame/Desktop.hpp>
#include <com/sun/star/util/XCloseable.hpp>

#include <filesystem>
#include <fstream>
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

// Forgets the place the session gave the window of new Calc documents, which
// was on no one's screen: without the setting, the offices started from the
// template place their first window as an office on a new profile does. Even
// an empty setting gives a window of its own size at its own place. The office
// keeps its settings one to a line.
void forgetWindowPlace(const std::filesystem::path& profileDir) {
    const std::filesystem::path settings = profileDir / "user" / "registrymodifications.xcu";
    std::ifstream in(settings);
    std::string kept;
    bool changed = false;
    for (std::string line; std::getline(in, line);) {
        if (line.find("<prop oor:name=\"ooSetupFactoryWindowAttributes\"") != std::string::npos)
            changed = true;
        else
            kept += line + '\n';
    }
    if (!changed || in.bad())
        return;
    in.close();
    std::ofstream(settings, std::ios::trunc) << kept;
}

// Takes the office through the session: true when it quit of itself, having
// been asked to.
bool sessionEndsWell(std::vector<std::string> arguments, const std::string& profileDir,
                     const OfficeRun& run, const std::vector<std::string>& environment,
                     const std::string& pipeName) {
    ScratchOffice office(std::move(arguments), profileDir, run, environment);
    bool quitting = false;
    try {
        OfficeConnection connection(
            pipeName, [&] { return office.running(); }, startTimeout);
        connection.request([&] {
            const uno::Reference<frame::XDesktop2> desktop =
                frame::Desktop::create(connection.context());
            openAndCloseDocument(connection.context(), desktop);
            quitting = true;
            desktop->terminate();
        });
    } catch (const uno::Exception&) {
        // Once asked to quit, the office may close the connection before it answers.
    } catch (const std::runtime_error&) {
        // It did not answer.
    }
    return quitting && office.endsWell(quitTimeout);
}

} // namespace

bool runTemplateSession(const std::string& profileDir, const std::string& launcher, bool headless,
                        const OfficeRun& run) {
    const std::string pipeName = run.templatePipeName();
    std::vector<std::string> arguments{launcher, "--accept=pipe,name=" + pipeName + ";urp;",
                                       "--norestore", "--nologo", "--nodefault"};
    std::vector<std::string> environment;
    if (headless) {
        arguments.emplace_back("--headless");
    } else {
        // A session with windows as an office with a display has, drawn where
        // no one sees them: into memory, by the office's own headless backend.
        environment.emplace_back("SAL_USE_VCLPLUGIN=svp");
    }
    const bool ended =
        sessionEndsWell(std::move(arguments), profileDir, run, environment, pipeName);
    removeOfficePipes(pipeName, profileDir);
    if (ended)
        forgetWindowPlace(profileDir);
    return ended;
}

} // namespace spreadsheet
