// Stands in for the office's launcher: writes the arguments it was given and
// what it inherited to the file named by FAKE_OFFICE_REPORT, then ends at once,
// or, with FAKE_OFFICE_STAY set, waits to be ended. With FAKE_OFFICE_SETS_UP set
// it first makes the "user" folder of the profile it is given, as an office
// asked to set its profile up does.

#include <cstdio>
#include <cstdlib>
#include <dirent.h>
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
    for (int i = 1; i < argc && std::getenv("FAKE_OFFICE_SETS_UP"); ++i) {
        const std::string argument = argv[i];
        if (argument.rfind(profileArgument, 0) == 0)
            mkdir((argument.substr(profileArgument.size()) + "/user").c_str(), 0700);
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
    std::fprintf(out, "parent %d\n", static_cast<int>(getppid()));
    std::fclose(out);
    std::rename(partial.c_str(), report);
    if (std::getenv("FAKE_OFFICE_STAY")) {
        for (;;)
            pause();
    }
    return 0;
}
