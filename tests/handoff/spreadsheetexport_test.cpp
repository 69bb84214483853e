/*
 * Tests the export of the measurement table to a spreadsheet against a server that records the
 * calls made on it. Each test creates its RecordingServer before Button2Click, because the server
 * is registered only while it lives. The press fills the fixture's xlapp and xlbook, and the test
 * then reads the journal, or the Record built from it, and asks the two references which objects
 * they hold. Two parameterised suites run the same steps over tables of cases, one for the cells
 * sent and one for failures.
 */
#include "spreadsheetexport.h"

#include "exportexpectations.h"
#include "exportfixture.h"
#include "recordingserver.h"
#include "scopedlocale.h"
#include "systemtexts.h"
#include "usernumber.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace recording;
using testing::ElementsAre;
using testing::ElementsAreArray;

using SpreadsheetExport = ExportFixture;

TEST_F(SpreadsheetExport, MakesTheCallsInOrderWithOneLookupEach) {
    RecordingServer server;
    // The drag spans 3 by 4 pixels, so the measured distance is 5.
    measureDrag(10, 20, 13, 24);

    Button2Click(table, xlapp, xlbook);

    EXPECT_THAT(pairedCalls(server.journal()), ElementsAreArray(oneMeasurementExport()));
}

TEST_F(SpreadsheetExport, KeepsOneReferenceToTheApplicationAndTheWorkbookOnly) {
    RecordingServer server;
    measureDrag(1, 1, 4, 5);

    Button2Click(table, xlapp, xlbook);

    const Record record = server.record();
    ASSERT_EQ(record.applications().size(), 1u);
    EXPECT_TRUE(record.applications()[0].visible);
    // The two objects are the application and the workbook. The workbooks collection, which the
    // export needs on its way, must already be freed.
    EXPECT_EQ(record.objectsAlive(), 2);
    EXPECT_EQ(referencesOf(xlapp.dispatch()), 1u);
    EXPECT_EQ(referencesOf(xlbook.dispatch()), 1u);
    EXPECT_EQ(nameOf(xlapp.dispatch(), server), "application1");
    EXPECT_EQ(nameOf(xlbook.dispatch(), server), "workbook1");
}

class SpreadsheetMapping : public ExportFixture, public testing::WithParamInterface<MappingCase> {};

TEST_P(SpreadsheetMapping, SendsColumnsXYAndDiaOfRowsZeroThroughMarkcount) {
    // The locale is set before the measurement, so that measuring and exporting both run under it.
    ScopedLocale locale(LC_ALL, GetParam().french ? frenchLocaleName : "C");
    if (!locale.ok())
        GTEST_SKIP() << "locale " << frenchLocaleName << " is not installed";
    RecordingServer server;
    // The case receives the fixture itself and makes its own drags and deletions on it.
    GetParam().measure(*this);

    Button2Click(table, xlapp, xlbook);

    const Record record = server.record();
    ASSERT_EQ(record.applications().size(), 1u);
    // The whole map is compared, so a cell too many fails the test just as a missing one does.
    EXPECT_EQ(record.applications()[0].cells, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, SpreadsheetMapping, testing::ValuesIn(mappingCases),
                         [](const testing::TestParamInfo<MappingCase>& info) {
                             // The case name becomes part of the test name, so it has to be unique
                             // and hold only letters, digits and underscores.
                             return info.param.name;
                         });

TEST_F(SpreadsheetExport, SendsEachCellAsTheCharactersTheTableShows) {
    // Decimal symbols a user may choose, inside and outside code page 1252,
    // and a grouping space outside any 8-bit code page.
    const std::vector<std::string> texts = {"43\u00b73", "43\u066b3", "1\u202f234,5", "dia"};
    RecordingServer server;
    // No measurement has been made; this press only gives xlapp an application that putCell can
    // write to.
    Button2Click(table, xlapp, xlbook);

    for (std::size_t i = 0; i < texts.size(); ++i)
        putCell(xlapp.dispatch(), 10, static_cast<int>(i) + 1, texts[i]);

    const Record record = server.record();
    ASSERT_EQ(record.applications().size(), 1u);
    for (std::size_t i = 0; i < texts.size(); ++i)
        EXPECT_EQ(record.applications()[0].cells.at({10, static_cast<int>(i) + 1}), texts[i]);
}

TEST_F(SpreadsheetExport, TwoPressesMakeTwoApplicationsAndKeepTheSecond) {
    RecordingServer server;
    measureDrag(3, 4, 6, 8);

    Button2Click(table, xlapp, xlbook);
    Button2Click(table, xlapp, xlbook);

    const Record record = server.record();
    ASSERT_EQ(record.applications().size(), 2u);
    for (const RecordedApplication& application : record.applications()) {
        EXPECT_TRUE(application.visible) << application.name;
        // Six cells are two rows of three columns: the headings and the one measurement.
        EXPECT_EQ(application.cells.size(), 6u) << application.name;
        // The record counts from 1 with the row first, while the table counts from 0 with the
        // column first: table cell (2, 1) arrives here as {2, 3}.
        EXPECT_EQ(application.cells.at({2, 3}), inUserFormat("5.0")) << application.name;
    }
    EXPECT_EQ(nameOf(xlapp.dispatch(), server), "application2");
    EXPECT_EQ(nameOf(xlbook.dispatch(), server), "workbook2");
    // The first application's references were given up; nothing asked it to close.
    EXPECT_EQ(record.objectsAlive(), 2);
    EXPECT_THAT(record.journal(), testing::Contains("workbook1 freed"));
    EXPECT_THAT(record.journal(), testing::Contains("application1 freed"));
    // These three lookups are the ones an export needs. A lookup of any other member, such as one
    // to quit, fails here.
    for (const std::string& line : record.journal()) {
        if (line.rfind("application1 lookup ", 0) == 0) {
            EXPECT_THAT(line, testing::AnyOf(testing::HasSubstr(" lookup visible "),
                                             testing::HasSubstr(" lookup Workbooks "),
                                             testing::HasSubstr(" lookup cells ")));
        }
    }
}

TEST_F(SpreadsheetExport, ReleasesTheWorkbookBeforeTheApplicationAtExit) {
    RecordingServer server;
    Button2Click(table, xlapp, xlbook);
    // Clearing the journal leaves only the lines written by the releases below.
    server.clearJournal();

    xlbook.Clear();
    xlapp.Clear();
    // Clearing again must add nothing to the journal; TearDown does the same once more after the
    // test.
    xlbook.Clear();
    xlapp.Clear();

    EXPECT_THAT(server.journal(), ElementsAre("workbook1 freed", "application1 freed"));
    EXPECT_TRUE(xlapp.isEmpty());
    EXPECT_TRUE(xlbook.isEmpty());
}

class SpreadsheetFailure : public ExportFixture, public testing::WithParamInterface<FailureCase> {};

TEST_P(SpreadsheetFailure, ReportsTheDescriptionAndKeepsWhatWasDone) {
    const FailureCase& c = GetParam();
    // The export into this server succeeds, so xlapp and xlbook hold known objects before the
    // failing press. Afterwards it shows which of them were replaced.
    RecordingServer earlier;
    measureDrag(10, 20, 13, 24);
    Button2Click(table, xlapp, xlbook);

    {
        RecordingServer failing(c.behaviour);
        if (!c.registered)
            failing.unregister();

        try {
            Button2Click(table, xlapp, xlbook);
            // This failure does not end the test, so the checks after the catch still run.
            ADD_FAILURE() << "the export did not fail";
        } catch (const std::runtime_error& error) {
            EXPECT_EQ(std::string(error.what()), expectedMessage(c));
        }

        const Record record = failing.record();
        ASSERT_EQ(record.applications().size(), c.applicationReplaced ? 1u : 0u);
        // Both servers number their objects from 1, so the name alone does not tell them apart.
        // What counts is whose journal notes the question.
        EXPECT_EQ(nameOf(xlapp.dispatch(), c.applicationReplaced ? failing : earlier),
                  "application1");
        EXPECT_EQ(nameOf(xlbook.dispatch(), c.workbookReplaced ? failing : earlier), "workbook1");
        if (c.applicationReplaced) {
            // Cells sent before the failure stay in the new application; the export does not take
            // them back.
            EXPECT_EQ(record.applications()[0].cells.size(), c.cellsKept);
            // Only the references held by xlapp and xlbook are left.
            EXPECT_EQ(record.objectsAlive(), c.workbookReplaced ? 2 : 1);
        }
        // A count above 1 would mean that the failed export left a reference behind on its way
        // out.
        EXPECT_EQ(referencesOf(xlapp.dispatch()), 1u);
        EXPECT_EQ(referencesOf(xlbook.dispatch()), 1u);
    }
    // The failed export leaves the table as it was: one measurement, with its distance of 5.
    EXPECT_EQ(table.markcount(), 1);
    EXPECT_EQ(table.cell(2, 1), inUserFormat("5.0"));

    // A later press starts again from the creation.
    RecordingServer later;
    // The references left by the failed press are still held here and must not hinder a complete
    // export of six cells.
    Button2Click(table, xlapp, xlbook);
    const Record record = later.record();
    ASSERT_EQ(record.applications().size(), 1u);
    EXPECT_EQ(record.applications()[0].cells.size(), 6u);
}

INSTANTIATE_TEST_SUITE_P(Cases, SpreadsheetFailure, testing::ValuesIn(failureCases),
                         [](const testing::TestParamInfo<FailureCase>& info) {
                             return info.param.name;
                         });
