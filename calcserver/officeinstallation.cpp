/*
 * Derives the office's paths from one folder fixed at build time; the files are looked up anew on
 * each call, so a later installation or removal is noticed.
 */
#include "officeinstallation.h"

#include <unistd.h>

namespace spreadsheet {

std::string officeProgramDir() {
    return SCOPELUNE_OFFICE_PROGRAM_DIR;
}

std::string officeLauncher() {
    return officeProgramDir() + "/oosplash";
}

bool calcInstalled() {
    const std::string dir = officeProgramDir();
    // libsclo is Calc's own library.
    return access(officeLauncher().c_str(), X_OK) == 0 &&
           access((dir + "/soffice.bin").c_str(), X_OK) == 0 &&
           access((dir + "/libsclo.so").c_str(), R_OK) == 0;
}

} // namespace spreadsheet
