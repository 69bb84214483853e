#pragma once

#include "officerun.h"

#include <string>

namespace spreadsheet {

// An office listens on two sockets in /tmp (or /var/tmp): the UNO pipe it was
// given and the pipe by which a second start on the same profile would find
// it. It removes them when it quits, not when it is killed. Once every process
// of the office has ended, this removes what is left of them: sockets of this
// user only, under names made from the pipe's name (letters, digits, '-' and
// '_' only) and the profile's folder.
void removeOfficePipes(const std::string& pipeName, const std::string& profileDir);

// Removes what the offices of the run left of their sockets: the run's office
// and the office that made a template.
void removeRunPipes(const OfficeRun& run);

} // namespace spreadsheet
