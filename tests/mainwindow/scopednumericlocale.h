#pragma once

#include <clocale>
#include <string>

// Sets the C library's number conventions for the life of the object, as the
// user's environment would at start, and restores the former ones.
class ScopedNumericLocale {
public:
    explicit ScopedNumericLocale(const char* name)
        : former_(std::setlocale(LC_NUMERIC, nullptr)),
          ok_(std::setlocale(LC_NUMERIC, name) != nullptr) {}
    ~ScopedNumericLocale() { std::setlocale(LC_NUMERIC, former_.c_str()); }
    ScopedNumericLocale(const ScopedNumericLocale&) = delete;
    ScopedNumericLocale& operator=(const ScopedNumericLocale&) = delete;

    bool ok() const { return ok_; }

private:
    std::string former_;
    bool ok_;
};
