// The export into a real LibreOffice Calc, started headless by the server, with
// the cells read back from the document through a UNO connection of the test's
// own. One office is started for the whole test, and ended by it; whatever a
// failed test left of it is ended with the test's folders.

#include "spreadsheetexport.h"

#include "calcserver/officeconnection.h"
#include "calcserver/officeinstallation.h"
#include "eventually.h"
#include "exportfixture.h"
#include "officeprobe.h"
#include "ownofficefolders.h"
#include "platform/com/dispatchcall.h"
#include "platform/com/oleerror.h"

#include <com/sun/star/container/XIndexAccess.hpp>
#include <com/sun/star/table/CellContentType.hpp>
#include <com/sun/star/table/XCell.hpp>
#include <com/sun/star/table/XCellRange.hpp>

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <signal.h>
#include <thread>
#include <unistd.h>
#include <variant>

using namespace css;

namespace {

using Expected = std::variant<std::monostate, double, std::string>; // empty, number, text

// One expected cell. The alternative held by the content decides which cell type is demanded as
// well as which value.
struct CellCheck {
    int row; // counted from 1, as the export counts
    int column;
    Expected content;
};

// The text is copied into the std::string before the temporary OString that getStr points into is
// destroyed.
std::string utf8(const rtl::OUString& text) {
    return rtl::OUStringToOString(text, RTL_TEXTENCODING_UTF8).getStr();
}

// UNO counts from 0 and takes the column first, so row 2, column 3 becomes getCellByPosition(2,
// 1). The type is compared besides the value, so a number stored as text does not pass for a
// number.
void expectCell(const uno::Reference<table::XCellRange>& sheet, const CellCheck& check) {
    SCOPED_TRACE("row " + std::to_string(check.row) + ", column " + std::to_string(check.column));
    const auto cell = sheet->getCellByPosition(check.column - 1, check.row - 1);
    if (std::holds_alternative<std::monostate>(check.content)) {
        EXPECT_EQ(cell->getType(), table::CellContentType_EMPTY);
    } else if (const double* number = std::get_if<double>(&check.content)) {
        EXPECT_EQ(cell->getType(), table::CellContentType_VALUE);
        EXPECT_DOUBLE_EQ(cell->getValue(), *number);
    } else {
        EXPECT_EQ(cell->getType(), table::CellContentType_TEXT);
        // Calc's formula text puts an apostrophe before a text that would otherwise be read as a
        // number or a formula, such as '=1+1. One leading apostrophe is therefore dropped before
        // comparing; other texts are compared as they are.
        EXPECT_EQ(utf8(cell->getFormula()).substr(0, 1) == "'" ? utf8(cell->getFormula()).substr(1)
                                                               : utf8(cell->getFormula()),
                  std::get<std::string>(check.content));
    }
}

} // namespace

// The offices' temporary and cache folders are the test's own.
class CalcExport : public ExportFixture {
    // Made with the fixture, before the test body runs, so the folders are in place when
    // Button2Click starts an office.
    OwnOfficeFolders folders;
};

// The steps build on one another: the later blocks write through xlapp into the document the
// export left open, and closing the office has to come last.
TEST_F(CalcExport, FillsANewCalcDocumentAndReportsTheOfficeClosing) {
    if (!spreadsheet::calcInstalled())
        GTEST_SKIP() << "LibreOffice Calc is not installed";
    // The locale decides both the decimal comma of the diameters and the language of the error
    // texts compared below.
    if (!std::setlocale(LC_ALL, "fr_FR.UTF-8"))
        GTEST_SKIP() << "the fr_FR.UTF-8 locale is not installed";
    // Headless, whatever display the tests run under.
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    // A row holds the end point of the drag and its length: from 10,20 to 13,24 is 3 across and 4
    // down, so 5. The second is the root of 2, shown as 1,4, and the third has sides 6 and 8, so
    // 10.
    measureDrag(10, 20, 13, 24);   // diameter "5,0"
    measureDrag(40, 40, 41, 41);   // "1,4"
    measureDrag(100, 90, 106, 98); // "10,0"
    // Takes out the measurement ending at 41,41, so the one ending at 106,98 moves up to row 3 of
    // the sheet and row 4 stays empty.
    deleteRow(2);

    Button2Click(table, xlapp, xlbook);

    const std::vector<officeprobe::OfficeProcess> offices = officeprobe::officesOf(getpid());
    // Has to end the test on failure, because front() below needs an element.
    ASSERT_EQ(offices.size(), 1u) << "one office for one export";
    const officeprobe::OfficeProcess office = offices.front();
    // The document is read over a second connection, through the office's own pipe, so the checks
    // do not rely on the code that wrote the cells.
    const uno::Reference<frame::XDesktop2> desktop = officeprobe::desktopOn(office.pipeName);
    const auto documents = officeprobe::spreadsheetsOf(desktop);
    ASSERT_EQ(documents.size(), 1u);
    EXPECT_FALSE(xlbook.isEmpty());
    // UNO_QUERY_THROW raises an exception if the interface is not there, instead of leaving an
    // empty reference to be called later.
    const uno::Reference<container::XIndexAccess> sheets(documents.front()->getSheets(),
                                                         uno::UNO_QUERY_THROW);
    const uno::Reference<table::XCellRange> sheet(sheets->getByIndex(0), uno::UNO_QUERY_THROW);

    {
        SCOPED_TRACE("the exported table");
        // An empty pair of braces means an empty cell. Those in row 4 show that the deleted row
        // left nothing behind; column 4 and row 5 show that nothing was written beyond the table.
        const CellCheck exported[] = {
            {1, 1, "x"}, {1, 2, "y"},   {1, 3, "dia"},          {2, 1, 13.0}, {2, 2, 24.0},
            {2, 3, 5.0}, {3, 1, 106.0}, {3, 2, 98.0},           {3, 3, 10.0}, {4, 1, {}},
            {4, 2, {}},  {4, 3, {}},    {2, 4, {}} /* never */, {5, 1, {}},
        };
        for (const CellCheck& check : exported)
            expectCell(sheet, check);
    }
    {
        SCOPED_TRACE("texts that read as numbers in French and texts that do not");
        // The comma is the decimal sign here, so "5.0" stays a text, and so does "1," with no
        // digit after its comma. "=1+1" has to arrive as text and not as a formula, and an empty
        // text leaves the cell empty.
        const std::pair<std::string, Expected> texts[] = {
            {"-3", -3.0},       {"+2,25", 2.25},  {"0,5", 0.5}, {"5.0", "5.0"}, {"1,", "1,"},
            {"12 mm", "12 mm"}, {"=1+1", "=1+1"}, {"é", "é"},   {"", {}},
        };
        // Starts well below the exported table. Each text gets a row of its own, 10 to 18, so no
        // check sees the content of an earlier one.
        int row = 10;
        for (const auto& [text, content] : texts) {
            putCell(xlapp.dispatch(), row, 1, text);
            expectCell(sheet, {row++, 1, content});
        }
    }
    {
        SCOPED_TRACE("a cell outside the sheet");
        try {
            // Column 100000 lies beyond the last column of a Calc sheet.
            putCell(xlapp.dispatch(), 1, 100000, "1");
            ADD_FAILURE() << "no error";
        } catch (const OleError& error) {
            EXPECT_STREQ(error.what(), "Cette cellule est hors de la feuille");
        }
    }

    {
        SCOPED_TRACE("calls the server does not take");
        // Turns the outcome of a call into a code that can be compared: the code of the OleError
        // thrown, or S_OK if the call returns. Other exceptions pass through and fail the test.
        const auto codeOf = [](const std::function<void()>& call) {
            try {
                call();
            } catch (const OleError& error) {
                return error.code();
            }
            return S_OK;
        };
        IDispatch* application = xlapp.dispatch();
        ScopedVariant yes = ScopedVariant::boolean(true);
        ScopedVariant one = ScopedVariant::integer(1);
        // IDispatch takes arguments last first, so the value to write stands at the front and the
        // indexes follow. Two entries are thus a value with a single index, one too few for a
        // cell; the three below have the right count but a boolean as the value.
        std::array<VARIANTARG, 2> twoArguments{*one, *one};
        std::array<VARIANTARG, 3> booleanValue{*yes, *one, *one};
        EXPECT_EQ(codeOf([&] { putProperty(application, "cells", twoArguments); }),
                  DISP_E_BADPARAMCOUNT);
        EXPECT_EQ(codeOf([&] { putProperty(application, "cells", booleanValue); }),
                  DISP_E_TYPEMISMATCH);
        // A known name used in a way it does not support gives another code than the unknown name
        // in the next check.
        EXPECT_EQ(codeOf([&] { callForResult(application, "visible"); }), DISP_E_MEMBERNOTFOUND);
        EXPECT_EQ(codeOf([&] { lookUpMember(application, "Range"); }), DISP_E_UNKNOWNNAME);
        // Names are matched without regard to case, as Automation clients expect: "CELLS" finds
        // the same member as "cells".
        EXPECT_EQ(codeOf([&] { lookUpMember(application, "CELLS"); }), S_OK);
    }

    try {
        // Closes the office from outside the export, as a user might, while xlapp and xlbook still
        // refer to it.
        desktop->terminate();
    } catch (const uno::Exception&) {
        // The connection may go down before the answer arrives.
    }
    // The processes end some time after terminate returns, so the check is repeated until it
    // holds.
    EXPECT_TRUE(eventually([&] { return officeprobe::processesOf(getpid()).empty(); }))
        << "the office's processes ended";
    try {
        // The reference outlives the office, and a call through it has to give an error that can
        // be caught.
        putCell(xlapp.dispatch(), 1, 1, "1");
        ADD_FAILURE() << "no error once the office has closed";
    } catch (const OleError& error) {
        EXPECT_EQ(error.code(), RPC_E_DISCONNECTED);
        EXPECT_STREQ(error.what(), "L'objet invoqué s'est déconnecté de ses clients");
    }
    EXPECT_TRUE(eventually([&] { return !std::filesystem::exists(office.profileDir); }))
        << "the office's profile " << office.profileDir << " was not removed";
}

TEST_F(CalcExport, AHeadlessOfficeEndsOnceBothReferencesAreReleased) {
    if (!spreadsheet::calcInstalled())
        GTEST_SKIP() << "LibreOffice Calc is not installed";
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    Button2Click(table, xlapp, xlbook);
    // Taken while the office runs: its process number and profile folder are needed after it has
    // gone, when it can no longer be looked up.
    const std::vector<officeprobe::OfficeProcess> offices = officeprobe::officesOf(getpid());
    ASSERT_EQ(offices.size(), 1u);

    xlapp.Clear();
    // The workbook still holds its office: a headless office ends only once
    // nothing of the program refers to it.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    // Signal 0 delivers nothing; kill then just tells whether the process exists.
    EXPECT_EQ(kill(offices.front().pid, 0), 0) << "the office ended while the workbook was held";
    // Gives up the last reference, after which the office has to end without being asked to by the
    // test.
    xlbook.Clear();
    EXPECT_TRUE(eventually([&] { return officeprobe::processesOf(getpid()).empty(); }))
        << "the office runs on after its release";
    EXPECT_TRUE(eventually([&] { return !std::filesystem::exists(offices.front().profileDir); }));
}

// SIGSTOP freezes the office without closing its connection, so the caller sees silence and not a
// broken pipe, and a deadline alone can end the wait.
TEST_F(CalcExport, AnOfficeThatStopsAnsweringEndsTheExportAndIsEndedWithItsRelease) {
    if (!spreadsheet::calcInstalled())
        GTEST_SKIP() << "LibreOffice Calc is not installed";
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    measureDrag(10, 20, 13, 24);
    Button2Click(table, xlapp, xlbook);
    const std::vector<officeprobe::OfficeProcess> offices = officeprobe::officesOf(getpid());
    ASSERT_EQ(offices.size(), 1u);
    const pid_t office = offices.front().pid;

    ASSERT_EQ(kill(office, SIGSTOP), 0);
    // The signal takes effect a little after kill returns. A thread still running could answer the
    // call below, and no error would come.
    ASSERT_TRUE(eventually([&] { return officeprobe::allThreadsStopped(office); }))
        << "the office did not stop";
    // Read once the office has stopped and just before the call, so the time measured is that of
    // the call alone. A steady clock is not moved by changes of the system time.
    const auto stopped = std::chrono::steady_clock::now();
    try {
        putCell(xlapp.dispatch(), 1, 1, "1");
        ADD_FAILURE() << "no error from an office that does not answer";
    } catch (const OleError& error) {
        EXPECT_EQ(error.code(), RPC_E_DISCONNECTED);
    }
    // Sets a lower bound only: an office that is merely slow must get the full deadline before it
    // is given up.
    EXPECT_GE(std::chrono::steady_clock::now() - stopped, spreadsheet::officeAnswerDeadline)
        << "given up before the deadline";
    try {
        // Once given up, the office stays disconnected for later calls too, with the same code.
        putCell(xlapp.dispatch(), 1, 2, "2");
        ADD_FAILURE() << "a later call reached an office that does not answer";
    } catch (const OleError& error) {
        EXPECT_EQ(error.code(), RPC_E_DISCONNECTED);
    }

    // A stopped process cannot act on a request to close, so its end has to be forced from outside
    // once both references are gone.
    xlbook.Clear();
    xlapp.Clear();
    EXPECT_TRUE(eventually([&] { return officeprobe::processesOf(getpid()).empty(); }))
        << "the stopped office runs on after its release";
    // The profile has to go even though the office had no chance to tidy up after itself.
    EXPECT_TRUE(eventually([&] { return !std::filesystem::exists(offices.front().profileDir); }));
}
