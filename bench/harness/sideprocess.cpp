/*
 * Runs a side as a child process and collects its figures. runSide spawns it with a pipe as
 * standard output, reads that to its end, waits for the exit and only then lets readFigures parse
 * the text, so output of a failed run is never used.
 */
#include "sideprocess.h"

#include "figures.h"
#include "numbertext.h"

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <sstream>
#include <stdexcept>

extern char** environ;

namespace bench {

namespace {

// An added variable replaces the inherited one of the same name, so the child does not get two
// entries for it.
std::vector<std::string> environmentWith(const std::vector<std::string>& added) {
    std::vector<std::string> result;
    for (char** entry = environ; *entry; ++entry) {
        const std::string variable = *entry;
        const std::string name = variable.substr(0, variable.find('='));
        bool replaced = false;
        for (const std::string& extra : added)
            replaced = replaced || extra.substr(0, extra.find('=')) == name;
        if (!replaced)
            result.push_back(variable);
    }
    result.insert(result.end(), added.begin(), added.end());
    return result;
}

// The pointers lead into the caller's strings, which have to stay alive and unchanged until the
// spawn. The closing null ends the list, as posix_spawn expects.
std::vector<char*> pointersTo(std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    for (std::string& text : texts)
        pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

void readFigures(const std::string& output, const Side& side, Figures& figures) {
    std::istringstream lines(output);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.rfind("figure ", 0) != 0)
            continue;
        // The name starts after the 7 characters of "figure ": in "figure start_ms 12.5" the space
        // is at 15, so 8 characters are taken. Without a second space there is no value, and the
        // line is rejected.
        const std::size_t space = line.find(' ', 7);
        const std::string name = line.substr(7, space - 7);
        const auto value =
            space == std::string::npos ? std::nullopt : parseNumber(line.substr(space + 1));
        if (!value)
            throw std::runtime_error(side.label + ": unreadable figure line '" + line + "'");
        figures[name] = *value;
    }
}

} // namespace

Figures runSide(const Side& side) {
    if (side.command.empty())
        throw std::runtime_error(side.label + ": no command");
    int output[2];
    if (pipe(output) != 0)
        throw std::runtime_error(side.label + ": no pipe");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, output[0]);
    posix_spawn_file_actions_addclose(&actions, output[1]);
    std::vector<std::string> arguments = side.command;
    std::vector<std::string> variables = environmentWith(side.environment);
    const std::vector<char*> argv = pointersTo(arguments);
    const std::vector<char*> envp = pointersTo(variables);

    const long long started = monotonicNanoseconds();
    pid_t child = 0;
    // The path is used as it stands, without a search through PATH.
    const int failed = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    // While the runner held this end open, the read below would never see the end of the output.
    close(output[1]);
    if (failed != 0) {
        close(output[0]);
        throw std::runtime_error(side.label + ": cannot start " + side.command[0] + ": " +
                                 std::strerror(failed));
    }
    std::string text;
    char buffer[4096];
    ssize_t count = 0;
    // Read before waiting: a child that fills the pipe would block and never exit. The end comes
    // once every process that inherited the output has closed it, so a side's own children can
    // prolong this.
    while ((count = read(output[0], buffer, sizeof buffer)) > 0)
        text.append(buffer, std::size_t(count));
    close(output[0]);
    int status = 0;
    rusage usage{};
    const pid_t ended = wait4(child, &status, 0, &usage);
    const long long finished = monotonicNanoseconds();
    if (ended != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error(side.label + ": " + side.command[0] + " failed");

    Figures figures;
    readFigures(text, side, figures);
    // Set after the printed figures, so the runner's values win over printed ones of the same
    // name.
    figures["wall_ms"] = double(finished - started) / 1e6;
    figures["peak_mb"] = double(usage.ru_maxrss) / 1024.0; // kilobytes on Linux
    return figures;
}

} // namespace bench
