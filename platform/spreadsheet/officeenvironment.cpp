/*
 * Builds an office's environment from this process's own, leaving out the variables about to be
 * replaced and appending the replacements.
 */
#include "officeenvironment.h"

#include <algorithm>

extern char** environ;

namespace spreadsheet {

ArgumentList officeEnvironment(const std::vector<std::string>& variables) {
    std::vector<std::string> wanted{"SAL_ENABLE_FILE_LOCKING=1"};
    wanted.insert(wanted.end(), variables.begin(), variables.end());
    std::vector<std::string> environment;
    for (char** v = environ; *v; ++v) {
        const std::string variable = *v;
        // Keeps the '=', so that "TMP=" does not match "TMPDIR=/x". An entry without '=' gives an
        // empty name, which matches any wanted entry, and is dropped.
        const std::string name = variable.substr(0, variable.find('=') + 1);
        if (std::none_of(wanted.begin(), wanted.end(),
                         [&](const std::string& w) { return w.rfind(name, 0) == 0; }))
            environment.push_back(variable);
    }
    environment.insert(environment.end(), wanted.begin(), wanted.end());
    return ArgumentList(std::move(environment));
}

} // namespace spreadsheet
