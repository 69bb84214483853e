#include "spreadsheetexport.h"

#include "exportfixture.h"
#include "platform/com/serverregistry.h"
#include "recordingserver.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

using recording::Behaviour;
using recording::RecordingServer;
using recording::referencesOf;
using testing::ElementsAre;
using testing::ElementsAreArray;
using Cells = std::map<std::pair<int, int>, std::string>;

namespace {

std::string lookup(const std::string& object, const std::string& member) {
    return object + " lookup " + member + " (1 name, locale " + std::to_string(GetThreadLocale()) +
           ")";
}

std::string cellCall(int row, int column, const std::string& text) {
    return lookup("application1", "cells") + "|application1 invoke 4 kind 4 locale 0 [VT_BSTR \"" +
           text + "\", VT_I4 " + std::to_string(column) + ", VT_I4 " + std::to_string(row) +
           "] named [-3]";
}

// Joins lookup and call so that a sequence reads as one line per member use.
std::vector<std::string> pairedCalls(const std::vector<std::string>& journal) {
    std::vector<std::string> paired;
    for (std::size_t i = 0; i < journal.size(); ++i) {
        if (journal[i].find(" lookup ") != std::string::npos && i + 1 < journal.size() &&
            journal[i + 1].find(" invoke ") != std::string::npos) {
            paired.push_back(journal[i] + "|" + journal[i + 1]);
            ++i;
        } else {
            paired.push_back(journal[i]);
        }
    }
    return paired;
}

} // namespace

using SpreadsheetExport = ExportFixture;

TEST_F(SpreadsheetExport, MakesTheCallsInOrderWithOneLookupEach) {
    RecordingServer server;
    measureDrag(10, 20, 13, 24);

    Button2Click(table, xlapp, xlbook);

    EXPECT_THAT(pairedCalls(server.journal()),
                ElementsAre(lookup("application1", "visible") +
                                "|application1 invoke 1 kind 4 locale 0 [VT_BOOL -1] named [-3]",
                            lookup("application1", "Workbooks") +
                                "|application1 invoke 2 kind 3 locale 0 [] named [] result wanted",
                            lookup("workbooks1", "Add") +
                                "|workbooks1 invoke 3 kind 3 locale 0 [] named [] result wanted",
                            cellCall(1, 1, "x"), cellCall(1, 2, "y"), cellCall(1, 3, "dia"),
                            cellCall(2, 1, "13"), cellCall(2, 2, "24"), cellCall(2, 3, "5.0"),
                            "workbooks1 freed"));
}

TEST_F(SpreadsheetExport, KeepsOneReferenceToTheApplicationAndTheWorkbookOnly) {
    RecordingServer server;
    measureDrag(1, 1, 4, 5);

    Button2Click(table, xlapp, xlbook);

    ASSERT_EQ(server.applications().size(), 1u);
    const auto& application = *server.applications()[0];
    EXPECT_TRUE(application.visible);
    EXPECT_EQ(xlapp.dispatch(), application.object);
    EXPECT_EQ(xlbook.dispatch(), application.workbook);
    EXPECT_EQ(referencesOf(xlapp.dispatch()), 1u);
    EXPECT_EQ(referencesOf(xlbook.dispatch()), 1u);
    EXPECT_EQ(server.objectsAlive(), 2);
}

struct MappingCase {
    const char* name;
    const char* locale;
    std::function<void(ExportFixture&)> measure;
    Cells expected;
    friend void PrintTo(const MappingCase& c, std::ostream* out) { *out << c.name; }
};

class SpreadsheetMapping : public ExportFixture, public testing::WithParamInterface<MappingCase> {};

TEST_P(SpreadsheetMapping, SendsColumnsXYAndDiaOfRowsZeroThroughMarkcount) {
    if (!std::setlocale(LC_ALL, GetParam().locale))
        GTEST_SKIP() << "locale " << GetParam().locale << " is not installed";
    RecordingServer server;
    GetParam().measure(*this);

    Button2Click(table, xlapp, xlbook);

    ASSERT_EQ(server.applications().size(), 1u);
    EXPECT_EQ(server.applications()[0]->cells, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SpreadsheetMapping,
    testing::Values(MappingCase{"NoMeasurement", "C", [](ExportFixture&) {},
                                Cells{{{1, 1}, "x"}, {{1, 2}, "y"}, {{1, 3}, "dia"}}},
                    MappingCase{"ThreeMeasurementsOneDeleted", "C",
                                [](ExportFixture& f) {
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
                                      {{2, 3}, "5.0"},
                                      {{3, 1}, "106"},
                                      {{3, 2}, "108"},
                                      {{3, 3}, "10.0"},
                                      {{4, 1}, ""},
                                      {{4, 2}, ""},
                                      {{4, 3}, ""}}},
                    MappingCase{"DecimalCommaKeptAsText", "fr_FR.UTF-8",
                                [](ExportFixture& f) { f.measureDrag(0, 0, 1, 1); },
                                Cells{{{1, 1}, "x"},
                                      {{1, 2}, "y"},
                                      {{1, 3}, "dia"},
                                      {{2, 1}, "1"},
                                      {{2, 2}, "1"},
                                      {{2, 3}, "1,4"}}}),
    [](const testing::TestParamInfo<MappingCase>& info) { return info.param.name; });

TEST_F(SpreadsheetExport, TwoPressesMakeTwoApplicationsAndKeepTheSecond) {
    RecordingServer server;
    measureDrag(3, 4, 6, 8);

    Button2Click(table, xlapp, xlbook);
    Button2Click(table, xlapp, xlbook);

    ASSERT_EQ(server.applications().size(), 2u);
    for (const auto& application : server.applications()) {
        EXPECT_TRUE(application->visible);
        EXPECT_EQ(application->cells.size(), 6u) << application->name;
        EXPECT_EQ(application->cells.at({2, 3}), "5.0") << application->name;
    }
    EXPECT_EQ(xlapp.dispatch(), server.applications()[1]->object);
    EXPECT_EQ(xlbook.dispatch(), server.applications()[1]->workbook);
    // The first application's references were given up; nothing asked it to close.
    EXPECT_EQ(server.objectsAlive(), 2);
    for (const std::string& line : server.journal()) {
        if (line.rfind("application1 lookup ", 0) == 0) {
            EXPECT_THAT(line, testing::ContainsRegex("lookup (visible|Workbooks|cells) "));
        }
    }
}

TEST_F(SpreadsheetExport, ReleasesTheWorkbookBeforeTheApplicationAtExit) {
    RecordingServer server;
    Button2Click(table, xlapp, xlbook);
    server.clearJournal();

    xlbook.Clear();
    xlapp.Clear();
    xlbook.Clear();
    xlapp.Clear();

    EXPECT_THAT(server.journal(), ElementsAre("workbook1 freed", "application1 freed"));
    EXPECT_TRUE(xlapp.isEmpty());
    EXPECT_TRUE(xlbook.isEmpty());
}

struct FailureCase {
    const char* name;
    Behaviour behaviour;
    bool registered;
    std::string message;
    bool applicationReplaced;
    bool workbookReplaced;
    std::size_t cellsKept;
    friend void PrintTo(const FailureCase& c, std::ostream* out) { *out << c.name; }
};

class SpreadsheetFailure : public ExportFixture, public testing::WithParamInterface<FailureCase> {};

TEST_P(SpreadsheetFailure, ReportsTheDescriptionAndKeepsWhatWasDone) {
    const FailureCase& c = GetParam();
    RecordingServer earlier;
    measureDrag(10, 20, 13, 24);
    Button2Click(table, xlapp, xlbook);
    IDispatch* earlierApplication = xlapp.dispatch();
    IDispatch* earlierWorkbook = xlbook.dispatch();

    {
        RecordingServer failing(c.behaviour);
        if (!c.registered)
            com::unregisterServer(L"Excel.Application");

        try {
            Button2Click(table, xlapp, xlbook);
            ADD_FAILURE() << "the export did not fail";
        } catch (const std::runtime_error& error) {
            EXPECT_EQ(std::string(error.what()), c.message);
        }

        const auto& created = failing.applications();
        ASSERT_EQ(created.size(), c.applicationReplaced ? 1u : 0u);
        EXPECT_EQ(xlapp.dispatch(),
                  c.applicationReplaced ? created[0]->object : earlierApplication);
        EXPECT_EQ(xlbook.dispatch(), c.workbookReplaced ? created[0]->workbook : earlierWorkbook);
        if (c.applicationReplaced) {
            EXPECT_EQ(created[0]->cells.size(), c.cellsKept);
            // Only the references held by xlapp and xlbook are left.
            EXPECT_EQ(failing.objectsAlive(), c.workbookReplaced ? 2 : 1);
        }
        EXPECT_EQ(referencesOf(xlapp.dispatch()), 1u);
        EXPECT_EQ(referencesOf(xlbook.dispatch()), 1u);
    }
    EXPECT_EQ(table.markcount(), 1);
    EXPECT_EQ(table.cell(2, 1), "5.0");

    // A later press starts again from the creation.
    RecordingServer later;
    Button2Click(table, xlapp, xlbook);
    ASSERT_EQ(later.applications().size(), 1u);
    EXPECT_EQ(later.applications()[0]->cells.size(), 6u);
}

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

Behaviour failingCells(int from, HRESULT code, const wchar_t* description = L"") {
    Behaviour b;
    b.failingCell = from;
    b.cellsFailure = code;
    b.cellsDescription = description;
    return b;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SpreadsheetFailure,
    testing::Values(
        FailureCase{"NotRegistered", {}, false, "Chaîne de classe non valide", false, false, 0},
        FailureCase{"ServerCannotStart", failingCreation(CO_E_SERVER_EXEC_FAILURE), true,
                    "Échec de l'exécution du serveur", false, false, 0},
        FailureCase{"UnknownAdd", unknownMember(L"Add"), true, "Nom inconnu", true, false, 0},
        FailureCase{"UnknownCells", unknownMember(L"cells"), true, "Nom inconnu", true, true, 0},
        FailureCase{"ClosedDuringExport", failingCells(4, RPC_E_DISCONNECTED), true,
                    "L'objet invoqué s'est déconnecté de ses clients", true, true, 3},
        FailureCase{"ServerDescription",
                    failingCells(2, DISP_E_EXCEPTION, L"La feuille est protégée."), true,
                    "La feuille est protégée", true, true, 1}),
    [](const testing::TestParamInfo<FailureCase>& info) { return info.param.name; });
