#include "officeenvironment.h"

#include <algorithm>
#include <cstdlib>
#include <sys/stat.h>

extern char** environ;

namespace spreadsheet {
namespace {

std::string variable(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// GLib and libdbus start a bus of their own (dbus-launch) where the session
// has none, which would outlive the office: "disabled:" is an address on which
// they find none and start none. A desktop's bus is given by the variable, or
// by the socket "bus" in the session's runtime folder.
bool sessionBusGiven() {
    if (!variable("DBUS_SESSION_BUS_ADDRESS").empty())
        return true;
    const std::string runtime = variable("XDG_RUNTIME_DIR");
    struct stat status {};
    return !runtime.empty() && stat((runtime + "/bus").c_str(), &status) == 0 &&
           S_ISSOCK(status.st_mode);
}

// The options the office's Java takes: no performance data, which HotSpot
// writes to /tmp whatever the temporary folder; its temporary folder, where
// the path takes no quoting (the variable is split at blanks).
std::string javaOptions(const OfficeRun& run) {
    std::string options = variable("JAVA_TOOL_OPTIONS");
    options += options.empty() ? "-XX:-UsePerfData" : " -XX:-UsePerfData";
    const std::string temporary = run.temporary().string();
    if (temporary.find_first_of(" \t\n\"'\\") == std::string::npos)
        options += " -Djava.io.tmpdir=" + temporary;
    return options;
}

} // namespace

ArgumentList officeEnvironment(const OfficeRun& run, const std::vector<std::string>& variables) {
    std::vector<std::string> wanted{
        "SAL_ENABLE_FILE_LOCKING=1", "TMPDIR=" + run.temporary().string(),
        "XDG_CONFIG_HOME=" + run.configuration().string(), "JAVA_TOOL_OPTIONS=" + javaOptions(run)};
    if (!sessionBusGiven())
        wanted.emplace_back("DBUS_SESSION_BUS_ADDRESS=disabled:");
    wanted.insert(wanted.end(), variables.begin(), variables.end());
    std::vector<std::string> environment;
    for (char** v = environ; *v; ++v) {
        const std::string variable = *v;
        const std::string name = variable.substr(0, variable.find('=') + 1);
        if (std::none_of(wanted.begin(), wanted.end(),
                         [&](const std::string& w) { return w.rfind(name, 0) == 0; }))
            environment.push_back(variable);
    }
    environment.insert(environment.end(), wanted.begin(), wanted.end());
    return ArgumentList(std::move(environment));
}

} // namespace spreadsheet
