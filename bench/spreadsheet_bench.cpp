// Writing 200 rows of three cells into a running Calc: through the export's
// late-bound calls ("cells" looked up by name, then invoked, once per cell),
// against the same 600 cells written by bare UNO calls, in the same run and the
// same document. Times are medians over several rounds, taken in turns.
//   build/bench/spreadsheet_bench [rounds]

#include "platform/com/automation.h"
#include "platform/com/dispatchcall.h"
#include "platform/com/oleerror.h"
#include "platform/com/olevariant.h"
#include "platform/spreadsheet/calcapplication.h"
#include "platform/spreadsheet/officeinstallation.h"
#include "spreadsheetexport.h"

#include <com/sun/star/container/XIndexAccess.hpp>
#include <com/sun/star/table/XCell.hpp>
#include <com/sun/star/table/XCellRange.hpp>
#include <com/sun/star/text/XTextRange.hpp>

#include <algorithm>
#include <chrono>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

using namespace css;

namespace {

// A fixed table of 600 cells is built once, and each round hands it to both ways of writing, so
// the two overwrite the same block with equal content. Every pass yields one microseconds-per-cell
// figure, and only the medians of those figures are printed. The ratio does not affect the exit
// status: 2 means Calc is not installed, 1 that an exception ended the run. The office must
// outlive every reference taken here and is terminated before COM is shut down.
constexpr int rows = 200;

// Row and column count from 1, and text keeps the form shown in the table, comma included. The
// number flag is read by the bare side only; putCell gets just the text.
struct Cell {
    int row;
    int column;
    std::string text;
    bool number;
};

// A header and 199 measurements as the table shows them, diameters with a comma.
std::vector<Cell> tableCells() {
    std::vector<Cell> cells;
    const char* header[] = {"x", "y", "dia"};
    for (int column = 1; column <= 3; ++column)
        cells.push_back({1, column, header[column - 1], false});
    for (int row = 2; row <= rows; ++row) {
        cells.push_back({row, 1, std::to_string(row * 7 % 2000), true});
        cells.push_back({row, 2, std::to_string(row * 13 % 2000), true});
        // Row 95 gives "5,5" and row 200 gives "20,0".
        cells.push_back({row, 3, std::to_string(row % 90) + "," + std::to_string(row % 10), true});
    }
    return cells;
}

// Takes a copy, so sorting leaves the caller's rounds in order. The list must not be empty; with
// an even count the upper of the two middle values is taken, so 4 rounds give index 2.
double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Times one pass over the whole list rather than single cells, which keeps the clock reads out of
// the per-cell cost. The list must not be empty, as its size is the divisor.
template <typename Write> double microsecondsPerCell(const std::vector<Cell>& cells, Write write) {
    const auto start = std::chrono::steady_clock::now();
    for (const Cell& cell : cells)
        write(cell);
    const std::chrono::duration<double, std::micro> spent =
        std::chrono::steady_clock::now() - start;
    return spent.count() / static_cast<double>(cells.size());
}

} // namespace

int main(int argc, char** argv) {
    // Text that is not a number reads as 0 and is raised to 1, so the medians have at least one
    // value.
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;
    if (!spreadsheet::calcInstalled()) {
        std::fprintf(stderr, "LibreOffice Calc is not installed\n");
        return 2;
    }
    if (!std::setlocale(LC_ALL, "fr_FR.UTF-8"))
        std::fprintf(stderr, "no fr_FR.UTF-8 locale: the diameters are written as texts\n");
    // Cleared before the application is created, because a process started later inherits the
    // environment as it then stands.
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    CoInitialize(nullptr);
    int status = 0;
    {
        // Declared outside the try block so that the application is still held when the code after
        // the handlers terminates the office.
        OleVariant xlapp;
        OleVariant xlbook;
        spreadsheet::CalcApplication* application = nullptr;
        try {
            CLSID clsid;
            OleCheck(CLSIDFromProgID(L"Excel.Application", &clsid));
            IDispatch* created = nullptr;
            OleCheck(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch,
                                      reinterpret_cast<void**>(&created)));
            xlapp = created;
            // The variant holds a reference of its own by now, so the one from CoCreateInstance is
            // given back.
            created->Release();
            const ScopedVariant workbooks = callForResult(xlapp.dispatch(), "Workbooks");
            const ScopedVariant workbook = callForResult((*workbooks).pdispVal, "Add");
            xlbook = (*workbook).pdispVal;
            void* found = nullptr;
            OleCheck(xlapp.dispatch()->QueryInterface(spreadsheet::IID_CalcApplication, &found));
            application = static_cast<spreadsheet::CalcApplication*>(found);

            const uno::Reference<container::XIndexAccess> sheets(
                application->office().activeDocument()->getSheets(), uno::UNO_QUERY_THROW);
            const uno::Reference<table::XCellRange> sheet(sheets->getByIndex(0),
                                                          uno::UNO_QUERY_THROW);
            const std::vector<Cell> cells = tableCells();
            // The bare side knows its values already: numbers as numbers, texts as texts.
            std::vector<double> values;
            for (const Cell& cell : cells) {
                std::string plain = cell.text;
                std::replace(plain.begin(), plain.end(), ',', '.');
                // Headers get a 0 that is not written anywhere; it keeps one value per cell, so a
                // single index fits both lists.
                values.push_back(cell.number ? std::atof(plain.c_str()) : 0);
            }

            std::vector<double> dispatch;
            std::vector<double> bare;
            for (int round = 0; round < rounds; ++round) {
                dispatch.push_back(microsecondsPerCell(cells, [&](const Cell& cell) {
                    putCell(xlapp.dispatch(), cell.row, cell.column, cell.text);
                }));
                std::size_t index = 0;
                bare.push_back(microsecondsPerCell(cells, [&](const Cell& cell) {
                    // UNO takes the column first and counts from 0: row 2, column 3 becomes
                    // position (2, 1).
                    const auto target = sheet->getCellByPosition(cell.column - 1, cell.row - 1);
                    if (cell.number) {
                        target->setValue(values[index]);
                    } else {
                        uno::Reference<text::XTextRange>(target, uno::UNO_QUERY_THROW)
                            ->setString(rtl::OUString::createFromAscii(cell.text.c_str()));
                    }
                    // Advances for texts too, or the numbers after the header would be taken from
                    // the wrong entries.
                    ++index;
                }));
            }
            // Waits until the last timed write, since putCell runs under the locale chosen at the
            // start; from here printf uses a decimal point.
            std::setlocale(LC_NUMERIC, "C");
            const double ours = median(dispatch);
            const double theirs = median(bare);
            std::printf("%d cells, median of %d rounds\n", static_cast<int>(cells.size()), rounds);
            std::printf("  GetIDsOfNames + Invoke \"cells\": %.1f us per cell\n", ours);
            std::printf("  bare UNO calls:                %.1f us per cell\n", theirs);
            std::printf("  ratio: %.2f x (goal: at most 1.2 x)\n", ours / theirs);
        } catch (const std::exception& error) {
            std::fprintf(stderr, "%s\n", error.what());
            status = 1;
        } catch (const uno::Exception& error) {
            // UNO exceptions do not derive from std::exception, so they need this handler of their
            // own.
            std::fprintf(stderr, "%s\n",
                         rtl::OUStringToOString(error.Message, RTL_TEXTENCODING_UTF8).getStr());
            status = 1;
        }
        // Reached after success and after a caught failure alike; the pointer is still null if the
        // run failed before the query for it.
        if (application)
            application->office().terminate();
    }
    CoUninitialize();
    return status;
}
