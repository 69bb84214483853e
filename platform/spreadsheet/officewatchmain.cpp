// officewatch CHANNEL-FD headless|shown PROFILE-DIR PIPE-NAME OFFICE-PROGRAM ARGUMENTS...
// Started by the spreadsheet server, detached from the program; see officewatch.h.

#include "officewatch.h"

#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
    if (argc < 6)
        return 2;
    spreadsheet::OfficeWatch watch(std::atoi(argv[1]), std::strcmp(argv[2], "headless") == 0,
                                   argv[3], argv[4]);
    return watch.run(argv + 5);
}
