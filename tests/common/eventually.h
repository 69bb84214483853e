#pragma once

#include <chrono>
#include <functional>
#include <thread>

// Waits for the condition to hold, looking again every 20 ms, at most for the
// timeout: a deadline for a loaded machine, not a time the event should take.
inline bool eventually(const std::function<bool()>& condition,
                       std::chrono::seconds timeout = std::chrono::seconds(30)) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}
