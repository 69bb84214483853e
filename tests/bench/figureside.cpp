// A benchmark side for the harness's tests. Arguments:
//   NAME=VALUE   prints that figure
//   @FILE        appends the value of $SIDE_LABEL to FILE, to show the order of runs
//   !            exits with status 3
//   ?TEXT        prints TEXT as it stands, figure line or not
//   +N           fills N megabytes of memory of its own
//   %            prints its own peak memory as the figure own_peak_mb
// It switches to the locale of its environment first, as a Qt application does.
#include "figures.h"
#include "numbertext.h"

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

int main(int argc, char** argv) {
    std::setlocale(LC_ALL, "");
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "!")
            return 3;
        if (argument[0] == '+') {
            const std::size_t bytes = std::size_t(std::atoi(argument.c_str() + 1)) << 20;
            char* filled = static_cast<char*>(std::malloc(bytes));
            std::memset(filled, 1, bytes);
            std::printf("?%d\n", filled[bytes / 2]);
            std::free(filled);
        } else if (argument == "%") {
            bench::printFigure("own_peak_mb", bench::ownPeakMegabytes());
        } else if (argument[0] == '@') {
            const char* label = std::getenv("SIDE_LABEL");
            std::ofstream(argument.substr(1), std::ios::app) << (label ? label : "?");
        } else if (argument[0] == '?') {
            std::printf("%s\n", argument.c_str() + 1);
        } else {
            const std::size_t equals = argument.find('=');
            bench::printFigure(argument.substr(0, equals),
                               bench::parseNumber(argument.substr(equals + 1)).value());
        }
    }
    return 0;
}
