#pragma once

#include <clocale>
#include <string>

// Sets one category of the process locale (LC_NUMERIC, LC_MESSAGES, ... or
// LC_ALL) for the life of the object, as the user's environment would at
// start, and restores the former setting.
class ScopedLocale {
public:
    ScopedLocale(int category, const char* name)
        : category_(category), former_(std::setlocale(category, nullptr)),
          ok_(std::setlocale(category, name) != nullptr) {}
    ~ScopedLocale() { std::setlocale(category_, former_.c_str()); }
    ScopedLocale(const ScopedLocale&) = delete;
    ScopedLocale& operator=(const ScopedLocale&) = delete;

    bool ok() const { return ok_; }

private:
    int category_;
    std::string former_;
    bool ok_;
};
