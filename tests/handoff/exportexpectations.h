#pragma once

// What an export must do to a recording server, whichever system runs it: the
// journal lines of its calls, the cells of a table and the failures.

#include "behaviour.h"
#include "exportfixture.h"
#include "record.h"

#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace recording {

// The journal lines of one lookup and of one call.
std::string lookupLine(const std::string& object, const std::string& member);
std::string cellCall(int row, int column, const std::string& text);
// Joins each lookup with the call that follows it, so that a sequence reads as
// one line per member use.
std::vector<std::string> pairedCalls(const std::vector<std::string>& journal);
// The journal of one export of a table whose only measurement ends at 13,24
// with a diameter of "5.0", through to the release of the temporaries.
std::vector<std::string> oneMeasurementExport();

struct MappingCase {
    const char* name;
    bool french; // with the French locale, which writes a decimal comma
    std::function<void(ExportFixture&)> measure;
    Cells expected;
    friend void PrintTo(const MappingCase& c, std::ostream* out) { *out << c.name; }
};
extern const std::vector<MappingCase> mappingCases;

struct FailureCase {
    const char* name;
    Behaviour behaviour;
    bool registered;
    // The report shows the system's description of code, or the server's own,
    // as the report shows it, when there is one.
    HRESULT code;
    std::string serverMessage;
    bool applicationReplaced;
    bool workbookReplaced;
    std::size_t cellsKept;
    friend void PrintTo(const FailureCase& c, std::ostream* out) { *out << c.name; }
};
extern const std::vector<FailureCase> failureCases;
std::string expectedMessage(const FailureCase& c);

// Given by the system the tests run on: its description of a failure code as
// the report shows it.
std::string systemMessage(HRESULT code);

} // namespace recording
