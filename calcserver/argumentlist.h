#pragma once

#include <string>
#include <vector>

namespace spreadsheet {

// Owned strings and the null-terminated pointer array that exec wants, built
// before forking: after fork only async-signal-safe calls are made.
class ArgumentList {
public:
    explicit ArgumentList(std::vector<std::string> strings) : strings_(std::move(strings)) {
        for (std::string& s : strings_)
            pointers_.push_back(s.data());
        pointers_.push_back(nullptr);
    }
    ArgumentList(const ArgumentList&) = delete;
    ArgumentList& operator=(const ArgumentList&) = delete;

    char* const* get() const { return pointers_.data(); }

private:
    std::vector<std::string> strings_;
    std::vector<char*> pointers_;
};

} // namespace spreadsheet
