// Stands in for the office's launcher: writes the arguments it was given and
// what it inherited to the file named by FAKE_OFFICE_REPORT, then ends at once,
// or, with FAKE_OFFICE_STAY set, waits to be ended. With FAKE_OFFICE_SETS_UP set
// it first makes the "user" folder of the profile it is given, as an office
// asked to set its profile up does (and, set to "locked", the lock an office
// that did not quit leaves there). With FAKE_OFFICE_LINGERS set, a process it
// leaves behind writes into that profile half a second later, as an office that
// outlives its launcher does, then ends and says so in the report's ".late",
// or, set to "stay", waits to be ended.

#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <signal.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string target(int fd) {
    char path[64];
    std::snprintf(path, sizeof path, "/proc/self/fd/%d", fd);
    char link[4096];
    const ssize_t length = readlink(path, link, sizeof link);
    return length < 0 ? "closed" : std::string(link, static_cast<std::size_t>(length));
}

std::string otherDescriptors() {
    std::string list;
    DIR* dir = opendir("/proc/self/fd");
    const int own = dirfd(dir);
    while (dirent* entry = readdir(dir)) {
        const int fd = std::atoi(entry->d_name);
        if (entry->d_name[0] != '.' && fd > 2 && fd != own)
            list += " " + std::to_string(fd);
    }
    closedir(dir);
    return list;
}

} // namespace

int main(int argc, char** argv) {
    const char* report = std::getenv("FAKE_OFFICE_REPORT");
    if (!report)
        return 2;
    const std::string inherited = otherDescriptors();
    const std::string profileArgument = "-env:UserInstallation=file://";
    std::string profile;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument.rfind(profileArgument, 0) == 0)
            profile = argument.substr(profileArgument.size());
    }
    if (const char* setUp = std::getenv("FAKE_OFFICE_SETS_UP")) {
        mkdir((profile + "/user").c_str(), 0700);
        if (std::string(setUp) == "locked")
            std::fclose(std::fopen((profile + "/user/.lock").c_str(), "w"));
    }
    const char* lingers = std::getenv("FAKE_OFFICE_LINGERS");
    if (lingers && fork() == 0) {
        if (std::string(lingers) == "stay") {
            for (;;)
                pause();
        }
        usleep(500000);
        mkdir(profile.c_str(), 0700);
        mkdir((profile + "/user").c_str(), 0700);
        if (FILE* late = std::fopen((profile + "/user/late").c_str(), "w"))
            std::fclose(late);
        if (FILE* done = std::fopen((std::string(report) + ".late").c_str(), "w"))
            std::fclose(done);
        return 0;
    }
    const std::string partial = std::string(report) + ".part";
    FILE* out = std::fopen(partial.c_str(), "w");
    if (!out)
        return 2;
    for (int i = 1; i < argc; ++i)
        std::fprintf(out, "arg %s\n", argv[i]);
    for (int fd = 0; fd <= 2; ++fd)
        std::fprintf(out, "fd%d %s\n", fd, target(fd).c_str());
    std::fprintf(out, "others%s\n", inherited.c_str());
    std::fprintf(out, "own group %s\n", getpgrp() == getpid() ? "yes" : "no");
    struct sigaction pipe {};
    sigaction(SIGPIPE, nullptr, &pipe);
    std::fprintf(out, "sigpipe %s\n", pipe.sa_handler == SIG_IGN ? "ignored" : "default");
    for (const char* name : {"TMPDIR", "XDG_CONFIG_HOME"}) {
        const char* folder = std::getenv(name);
        struct stat status {};
        const bool made = folder && stat(folder, &status) == 0 && S_ISDIR(status.st_mode);
        std::fprintf(out, "%s %s%s\n", name, folder ? folder : "unset", made ? "" : " (no folder)");
    }
    for (const char* name : {"JAVA_TOOL_OPTIONS", "DBUS_SESSION_BUS_ADDRESS"}) {
        const char* value = std::getenv(name);
        std::fprintf(out, "%s %s\n", name, value ? value : "unset");
    }
    std::fprintf(out, "parent %d\n", static_cast<int>(getppid()));
    std::fclose(out);
    std::rename(partial.c_str(), report);
    if (std::getenv("FAKE_OFFICE_STAY")) {
        for (;;)
            pause();
    }
    return 0;
}
