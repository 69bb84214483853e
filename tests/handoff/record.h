#pragma once

// What the journal of a recording server tells about the applications it made.

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace recording {

using Cells = std::map<std::pair<int, int>, std::string>;

struct RecordedApplication {
    std::string name; // "application1", "application2", ...
    bool visible = false;
    // Texts the application took through "cells", in UTF-8, by (row, column).
    Cells cells;
};

class Record {
public:
    explicit Record(std::vector<std::string> journal);

    const std::vector<std::string>& journal() const { return journal_; }
    // In the order they were created.
    const std::vector<RecordedApplication>& applications() const { return applications_; }
    // Objects created and not yet freed.
    int objectsAlive() const { return objectsAlive_; }

private:
    void take(std::size_t line);
    RecordedApplication* applicationOf(const std::string& object);

    std::vector<std::string> journal_;
    std::vector<RecordedApplication> applications_;
    int objectsAlive_ = 0;
};

} // namespace recording
