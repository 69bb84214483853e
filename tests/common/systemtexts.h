#pragma once

#include <string>

// What the tests need to know of the system they run on: its name for the
// French locale, how it is made to word its messages in French, and its own
// French words for the failures the tests cause. Each system has its file.

// The name under which the C library knows the French locale of France.
extern const char* const frenchLocaleName;

// The system words its failure messages in French for the life of the object,
// as for a French user; ok() is false where it cannot.
class FrenchSystemMessages {
public:
    FrenchSystemMessages();
    ~FrenchSystemMessages();
    FrenchSystemMessages(const FrenchSystemMessages&) = delete;
    FrenchSystemMessages& operator=(const FrenchSystemMessages&) = delete;

    bool ok() const { return ok_; }

private:
    std::string former_;
    bool ok_ = false;
};

// The system's French description of a file that does not exist, and of a
// folder opened as a file, without the final full stop.
std::string missingFileReason();
std::string folderReason();
