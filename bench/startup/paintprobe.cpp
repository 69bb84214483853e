// Starts a windowed program and watches the X server, from outside the
// program, until its window has been painted and stays as painted; then closes
// the window as a user would and waits for the program to end. Prints
//   mapped_ms        spawn to the window's mapping
//   painted_ms       spawn to the last drawing into the window before it settled
//   program_peak_mb  the program's peak resident memory
// Usage: startup_paint_probe [--maps-out FILE] -- PROGRAM [ARGUMENTS...]
// With --maps-out, the files the program has mapped once painted are added to
// FILE, one path a line, so that a later cold start can evict them.
//
// Every drawing into the window reaches the probe as a damage event of the X
// server's DAMAGE extension, so a paint is seen once the server has carried it
// out, whichever child control drew it and however the program flushed it.
#include "figures.h"

#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

extern char** environ;

namespace {

// How long the window must stay undrawn to count as settled, and how long a
// program may take to show and paint its window at all.
constexpr long long settledNs = 500'000'000;
constexpr long long giveUpNs = 20'000'000'000;

// The program under watch, ended with the probe when a run fails.
pid_t watched = 0;

[[noreturn]] void fail(const std::string& message) {
    std::fprintf(stderr, "startup_paint_probe: %s\n", message.c_str());
    if (watched > 0) {
        kill(watched, SIGKILL);
        waitpid(watched, nullptr, 0);
    }
    std::exit(1);
}

template <class Reply> using ReplyPtr = std::unique_ptr<Reply, decltype(&std::free)>;

xcb_atom_t atom(xcb_connection_t* connection, const char* name) {
    const ReplyPtr<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(
            connection, xcb_intern_atom(connection, 0, std::uint16_t(std::strlen(name)), name),
            nullptr),
        &std::free);
    if (!reply)
        fail(std::string("no atom ") + name);
    return reply->atom;
}

// The process a client says its window belongs to, or 0.
pid_t windowPid(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t pidAtom) {
    const ReplyPtr<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(
            connection, xcb_get_property(connection, 0, window, pidAtom, XCB_ATOM_CARDINAL, 0, 1),
            nullptr),
        &std::free);
    if (!reply || xcb_get_property_value_length(reply.get()) < 4)
        return 0;
    return pid_t(*static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get())));
}

struct Watch {
    xcb_connection_t* connection = nullptr;
    xcb_window_t root = 0;
    std::uint8_t damageEvents = 0;
    xcb_atom_t pidAtom = 0;
};

Watch connectAndWatchRoot() {
    Watch watch;
    int screenNumber = 0;
    watch.connection = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(watch.connection))
        fail("no X server (is DISPLAY set?)");
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(watch.connection));
    for (int i = 0; i < screenNumber; ++i)
        xcb_screen_next(&screens);
    watch.root = screens.data->root;

    const xcb_query_extension_reply_t* damage =
        xcb_get_extension_data(watch.connection, &xcb_damage_id);
    if (!damage || !damage->present)
        fail("the X server has no DAMAGE extension");
    watch.damageEvents = damage->first_event;
    std::free(xcb_damage_query_version_reply(
        watch.connection, xcb_damage_query_version(watch.connection, 1, 1), nullptr));

    // New top-level windows are announced on the root; the round trip of the
    // atom makes sure the selection holds before the program starts.
    const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(watch.connection, watch.root, XCB_CW_EVENT_MASK, &mask);
    watch.pidAtom = atom(watch.connection, "_NET_WM_PID");
    return watch;
}

pid_t spawnProgram(char** command) {
    // The program's own output goes to the error stream, so that the runner
    // reads the probe's figures only.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, STDERR_FILENO, STDOUT_FILENO);
    pid_t child = 0;
    const int failed = posix_spawn(&child, command[0], &actions, nullptr, command, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failed != 0)
        fail(std::string("cannot start ") + command[0] + ": " + std::strerror(failed));
    return child;
}

struct Seen {
    xcb_window_t window = 0;
    long long mappedNs = 0;
    long long lastPaintNs = 0;
};

// Follows the program's windows until its mapped window has been painted and
// then left alone for settledNs.
Seen watchUntilSettled(const Watch& watch, pid_t program, long long spawnedNs) {
    Seen seen;
    std::set<xcb_window_t> tracked;
    const int fd = xcb_get_file_descriptor(watch.connection);
    for (;;) {
        while (xcb_generic_event_t* event = xcb_poll_for_event(watch.connection)) {
            const long long now = bench::monotonicNanoseconds();
            const std::uint8_t type = event->response_type & 0x7f;
            if (type == XCB_CREATE_NOTIFY) {
                // Damage is tracked from the window's creation on, before it
                // can be drawn into; whose window it is shows when it maps.
                const auto* created = reinterpret_cast<xcb_create_notify_event_t*>(event);
                if (tracked.insert(created->window).second)
                    xcb_damage_create(watch.connection, xcb_generate_id(watch.connection),
                                      created->window, XCB_DAMAGE_REPORT_LEVEL_NON_EMPTY);
                xcb_flush(watch.connection);
            } else if (type == XCB_MAP_NOTIFY && !seen.window) {
                const auto* mapped = reinterpret_cast<xcb_map_notify_event_t*>(event);
                if (tracked.count(mapped->window) &&
                    windowPid(watch.connection, mapped->window, watch.pidAtom) == program) {
                    seen.window = mapped->window;
                    seen.mappedNs = now;
                }
            } else if (type == watch.damageEvents + XCB_DAMAGE_NOTIFY) {
                const auto* damaged = reinterpret_cast<xcb_damage_notify_event_t*>(event);
                // Emptied, the damage reports the next drawing again.
                xcb_damage_subtract(watch.connection, damaged->damage, XCB_NONE, XCB_NONE);
                xcb_flush(watch.connection);
                if (seen.window && damaged->drawable == seen.window)
                    seen.lastPaintNs = now;
            }
            std::free(event);
        }
        if (xcb_connection_has_error(watch.connection))
            fail("the X connection broke");
        const long long now = bench::monotonicNanoseconds();
        if (seen.lastPaintNs && now - seen.lastPaintNs >= settledNs)
            return seen;
        if (now - spawnedNs > giveUpNs)
            fail("the program's window was not painted in time");
        int status = 0;
        if (waitpid(program, &status, WNOHANG) == program) {
            watched = 0;
            fail("the program ended before its window settled");
        }
        const long long waitNs = seen.lastPaintNs ? seen.lastPaintNs + settledNs - now : 50'000'000;
        pollfd readable{fd, POLLIN, 0};
        poll(&readable, 1, int(waitNs / 1'000'000) + 1);
    }
}

void addMappedFiles(pid_t program, const std::string& listPath) {
    std::set<std::string> files;
    {
        std::ifstream known(listPath);
        for (std::string line; std::getline(known, line);)
            if (!line.empty())
                files.insert(line);
    }
    std::ifstream maps("/proc/" + std::to_string(program) + "/maps");
    for (std::string line; std::getline(maps, line);) {
        const std::size_t path = line.find('/');
        if (path != std::string::npos && line.find(" (deleted)") == std::string::npos)
            files.insert(line.substr(path));
    }
    std::ofstream list(listPath, std::ios::trunc);
    for (const std::string& file : files)
        list << file << '\n';
}

void closeWindow(const Watch& watch, xcb_window_t window) {
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = atom(watch.connection, "WM_PROTOCOLS");
    message.data.data32[0] = atom(watch.connection, "WM_DELETE_WINDOW");
    message.data.data32[1] = XCB_CURRENT_TIME;
    xcb_send_event(watch.connection, 0, window, XCB_EVENT_MASK_NO_EVENT,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(watch.connection);
}

// Waits for the program to end after its window was closed; a program that
// does not end is killed and the run fails.
rusage awaitEnd(pid_t program) {
    const long long closedNs = bench::monotonicNanoseconds();
    for (;;) {
        int status = 0;
        rusage usage{};
        const pid_t ended = wait4(program, &status, WNOHANG, &usage);
        if (ended == program) {
            watched = 0;
            if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
                fail("the program failed as its window closed");
            return usage;
        }
        if (bench::monotonicNanoseconds() - closedNs > 10'000'000'000)
            fail("the program did not end when its window was closed");
        usleep(5000);
    }
}

} // namespace

int main(int argc, char** argv) {
    std::string mapsOut;
    int first = 1;
    for (; first < argc && std::strcmp(argv[first], "--") != 0; ++first) {
        if (std::strcmp(argv[first], "--maps-out") == 0 && first + 1 < argc)
            mapsOut = argv[++first];
        else
            fail(std::string("unknown argument ") + argv[first]);
    }
    if (first + 1 >= argc)
        fail("usage: startup_paint_probe [--maps-out FILE] -- PROGRAM [ARGUMENTS...]");

    const Watch watch = connectAndWatchRoot();
    const long long spawnedNs = bench::monotonicNanoseconds();
    const pid_t program = spawnProgram(argv + first + 1);
    watched = program;
    const Seen seen = watchUntilSettled(watch, program, spawnedNs);
    if (!mapsOut.empty())
        addMappedFiles(program, mapsOut);
    closeWindow(watch, seen.window);
    const rusage usage = awaitEnd(program);
    xcb_disconnect(watch.connection);

    bench::printFigure("mapped_ms", double(seen.mappedNs - spawnedNs) / 1e6);
    bench::printFigure("painted_ms", double(seen.lastPaintNs - spawnedNs) / 1e6);
    bench::printFigure("program_peak_mb", double(usage.ru_maxrss) / 1024.0);
    return 0;
}
