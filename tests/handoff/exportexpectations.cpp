/*
 * Holds what the tests expect of an export into a recording server: lines of its journal, and
 * tables of mapping and failure cases. cellCall joins a lookup and the invoke after it with a bar,
 * the same form that pairedCalls gives to a recorded journal, so the two can be compared entry by
 * entry. A mapping case pairs steps on the fixture with the cells they must fill. A failure case
 * pairs a server's Behaviour with the error and progress it must lead to, and expectedMessage
 * picks the text of that error.
 */
#include "exportexpectations.h"

#include "usernumber.h"

namespace recording {

// The locale is read when the line is built, so build it on a thread with the same locale as the
// one that exports.
std::string lookupLine(const std::string& object, const std::string& member) {
    return object + " lookup " + member + " (1 name, locale " + std::to_string(GetThreadLocale()) +
           ")";
}

// The arguments stand in COM's order, last first: cellCall(2, 3, "5,0") lists the text, then
// column 3, then row 2.
std::string cellCall(int row, int column, const std::string& text) {
    return lookupLine("application1", "cells") +
           "|application1 invoke 4 kind 4 locale 0 [VT_BSTR \"" + text + "\", VT_I4 " +
           std::to_string(column) + ", VT_I4 " + std::to_string(row) + "] named [-3]";
}

std::vector<std::string> pairedCalls(const std::vector<std::string>& journal) {
    std::vector<std::string> paired;
    for (std::size_t i = 0; i < journal.size(); ++i) {
        // Only a lookup directly followed by an invoke is joined. The bound keeps a lookup at the
        // very end from reading past the journal; it stays an entry of its own, as after an
        // unknown name.
        if (journal[i].find(" lookup ") != std::string::npos && i + 1 < journal.size() &&
            journal[i + 1].find(" invoke ") != std::string::npos) {
            paired.push_back(journal[i] + "|" + journal[i + 1]);
            // Steps over the invoke that was just joined, which would otherwise be listed twice.
            ++i;
        } else {
            paired.push_back(journal[i]);
        }
    }
    return paired;
}

// The journal of an export with one measurement that ends at (13, 24) with diameter 5.0. The order
// matters: the collection of workbooks is freed last, and no line frees the application or the
// workbook, which are still held.
std::vector<std::string> oneMeasurementExport() {
    return {"application1 created",
            lookupLine("application1", "visible") +
                "|application1 invoke 1 kind 4 locale 0 [VT_BOOL -1] named [-3]",
            lookupLine("application1", "Workbooks") +
                "|application1 invoke 2 kind 3 locale 0 [] named [] result wanted",
            "workbooks1 created",
            lookupLine("workbooks1", "Add") +
                "|workbooks1 invoke 3 kind 3 locale 0 [] named [] result wanted",
            "workbook1 created",
            cellCall(1, 1, "x"),
            cellCall(1, 2, "y"),
            cellCall(1, 3, "dia"),
            cellCall(2, 1, "13"),
            cellCall(2, 2, "24"),
            cellCall(2, 3, inUserFormat("5.0")),
            "workbooks1 freed"};
}

// The table is filled during static initialisation, so inUserFormat is called then and not when a
// test runs.
const std::vector<MappingCase> mappingCases = {
    {"NoMeasurement", false, [](ExportFixture&) {},
     Cells{{{1, 1}, "x"}, {{1, 2}, "y"}, {{1, 3}, "dia"}}},
    {"ThreeMeasurementsOneDeleted", false,
     [](ExportFixture& f) {
         // Sides of 3 and 4 give 5.0. The next drag, of length 2, is deleted, and the third has
         // sides of 6 and 8, which give 10.0. Row 4 is expected empty, since the rows below a
         // deleted one move up.
         f.measureDrag(10, 10, 13, 14);
         f.measureDrag(50, 50, 50, 52);
         f.measureDrag(100, 100, 106, 108);
         f.deleteRow(2);
     },
     Cells{{{1, 1}, "x"},
           {{1, 2}, "y"},
           {{1, 3}, "dia"},
           {{2, 1}, "13"},
           {{2, 2}, "14"},
           {{2, 3}, inUserFormat("5.0")},
           {{3, 1}, "106"},
           {{3, 2}, "108"},
           {{3, 3}, inUserFormat("10.0")},
           {{4, 1}, ""},
           {{4, 2}, ""},
           {{4, 3}, ""}}},
    {"DecimalCommaKeptAsText", true, [](ExportFixture& f) { f.measureDrag(0, 0, 1, 1); },
     Cells{{{1, 1}, "x"},
           {{1, 2}, "y"},
           {{1, 3}, "dia"},
           {{2, 1}, "1"},
           {{2, 2}, "1"},
           {{2, 3}, "1,4"}}}};

namespace {

// The helpers here set only the fields their fault needs; the others keep the defaults of a server
// that works.
Behaviour failingCreation(HRESULT code) {
    Behaviour b;
    b.creationFailure = code;
    return b;
}

Behaviour unknownMember(const wchar_t* name) {
    Behaviour b;
    b.unknownMember = name;
    return b;
}

// from counts calls from 1 and the failure lasts: with 4, three calls succeed and each later one
// fails.
Behaviour failingCall(const wchar_t* member, int from, HRESULT code,
                      const wchar_t* description = L"") {
    Behaviour b;
    b.failingMember = member;
    b.failingCall = from;
    b.failure = code;
    b.description = description;
    return b;
}

} // namespace

// The last number is one less than the first failing cells call: failing from the 4th leaves 3
// cells, from the 2nd leaves 1. The two flags before it are true once an application and a
// workbook have been created. Expected server messages lack the final full stop and line break
// that the server sends.
const std::vector<FailureCase> failureCases = {
    {"NotRegistered", {}, false, CO_E_CLASSSTRING, "", false, false, 0},
    {"ServerCannotStart", failingCreation(CO_E_SERVER_EXEC_FAILURE), true, CO_E_SERVER_EXEC_FAILURE,
     "", false, false, 0},
    {"UnknownAdd", unknownMember(L"Add"), true, DISP_E_UNKNOWNNAME, "", true, false, 0},
    {"UnknownCells", unknownMember(L"cells"), true, DISP_E_UNKNOWNNAME, "", true, true, 0},
    {"ClosedDuringExport", failingCall(L"cells", 4, RPC_E_DISCONNECTED), true, RPC_E_DISCONNECTED,
     "", true, true, 3},
    {"ServerDescription", failingCall(L"cells", 2, DISP_E_EXCEPTION, L"La feuille est protégée."),
     true, DISP_E_EXCEPTION, "La feuille est protégée", true, true, 1},
    {"AddRefusedWithDescription",
     failingCall(L"Add", 1, DISP_E_EXCEPTION, L"Aucun classeur ne peut être ajouté.\r\n"), true,
     DISP_E_EXCEPTION, "Aucun classeur ne peut être ajouté", true, false, 0}};

// An empty server message means that the system's own text for the code is expected.
std::string expectedMessage(const FailureCase& c) {
    return c.serverMessage.empty() ? systemMessage(c.code) : c.serverMessage;
}

} // namespace recording
