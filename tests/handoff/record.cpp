/*
 * Replays a journal from its first line to its last to rebuild what each application was sent and
 * how many objects are left. The constructor hands take the index of a line and not its text,
 * because a call can be judged only together with the line after it. Lines that match no pattern,
 * such as lookups, change nothing.
 */
#include "record.h"

#include "memberids.h"

#include <regex>

namespace recording {
namespace {

const std::regex created(R"(^(\w+) created$)");
const std::regex freed(R"(^\w+ freed$)");
// Kind 4 is a property put and -3 names its value. Only VT_BOOL -1, the true of automation,
// matches, so a call that hides the application is not counted.
const std::regex visibleCall("^(application\\d+) invoke " + std::to_string(visibleId) +
                             R"( kind 4 locale 0 \[VT_BOOL -1\] named \[-3\]$)");
// The text is taken up to the last column and row, so that it may hold anything.
const std::regex
    cellsCall("^(application\\d+) invoke " + std::to_string(cellsId) +
              R"re( kind 4 locale 0 \[VT_BSTR "(.*)", VT_I4 (-?\d+), VT_I4 (-?\d+)\])re"
              R"( named \[-3\]$)");

} // namespace

Record::Record(std::vector<std::string> journal) : journal_(std::move(journal)) {
    for (std::size_t line = 0; line < journal_.size(); ++line)
        take(line);
}

void Record::take(std::size_t line) {
    const std::string& text = journal_[line];
    std::smatch match;
    if (std::regex_match(text, match, created)) {
        ++objectsAlive_;
        // Every object counts as alive, but only applications get an entry of their own.
        if (match[1].str().rfind("application", 0) == 0)
            applications_.push_back({match[1].str(), false, {}});
        return;
    }
    if (std::regex_match(text, freed)) {
        --objectsAlive_;
        return;
    }
    // A call counts only when the next line does not say that it failed.
    const std::string failed = text.substr(0, text.find(' ')) + " failed ";
    if (line + 1 < journal_.size() && journal_[line + 1].rfind(failed, 0) == 0)
        return;
    if (std::regex_match(text, match, visibleCall)) {
        if (RecordedApplication* application = applicationOf(match[1].str()))
            application->visible = true;
    } else if (std::regex_match(text, match, cellsCall)) {
        // The journal holds the last argument first, so the column comes before the row: text
        // "5.0", then 3, then 2 is stored at (2, 3). A later call for the same cell replaces the
        // text.
        if (RecordedApplication* application = applicationOf(match[1].str()))
            application->cells[{std::stoi(match[4].str()), std::stoi(match[3].str())}] =
                match[2].str();
    }
}

// The pointer goes into a vector that grows with each new application, so use it before the next
// line is taken.
RecordedApplication* Record::applicationOf(const std::string& object) {
    for (RecordedApplication& application : applications_) {
        if (application.name == object)
            return &application;
    }
    return nullptr;
}

} // namespace recording
