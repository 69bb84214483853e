#pragma once

#include <string>

namespace spreadsheet {

// The program folder of the LibreOffice this server was built against.
std::string officeProgramDir();

// The program that starts that LibreOffice.
std::string officeLauncher();

// Whether that LibreOffice, with Calc, is installed now.
bool calcInstalled();

} // namespace spreadsheet
