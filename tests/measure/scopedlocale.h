#pragma once

#include <clocale>
#include <string>

namespace measure::test {

// Sets the process locale for the life of the object and restores the former one.
class ScopedLocale {
public:
    explicit ScopedLocale(const char* name) : former_(std::setlocale(LC_ALL, nullptr)) {
        ok_ = std::setlocale(LC_ALL, name) != nullptr;
    }
    ~ScopedLocale() { std::setlocale(LC_ALL, former_.c_str()); }
    ScopedLocale(const ScopedLocale&) = delete;
    ScopedLocale& operator=(const ScopedLocale&) = delete;

    bool ok() const { return ok_; }

private:
    std::string former_;
    bool ok_ = false;
};

} // namespace measure::test
