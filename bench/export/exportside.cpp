// One side of export_bench: "Passer à XL" as the window's handler runs it, on a
// table of 200 measurements (603 cells with the header), timed from the click to
// the last cell written into a visible Calc. Then the office is hidden and let go,
// so that it ends by itself.

#include "figures.h"
#include "measurements.h"
#include "platform/com/automation.h"
#include "platform/com/dispatchcall.h"
#include "platform/com/olevariant.h"
#include "platform/com/scopedvariant.h"
#include "quietwindow.h"
#include "spreadsheetexport.h"

#include <clocale>
#include <cstdio>
#include <exception>

int main() {
    std::setlocale(LC_ALL, "");
    QuietWindow window;
    measure::Measurements table{window};
    table.startState();
    for (int i = 0; i < 200; ++i) {
        const int x = 10 + i * 7 % 1900;
        const int y = 10 + i * 13 % 1900;
        table.onpicdown(measure::MouseButton::Left, x, y);
        table.onpicup(measure::MouseButton::Left, x + 3 + i % 20, y + 4);
    }
    if (FAILED(CoInitialize(nullptr)))
        return 1;
    int status = 0;
    {
        OleVariant xlapp;
        OleVariant xlbook;
        try {
            const long long clicked = bench::monotonicNanoseconds();
            Button2Click(table, xlapp, xlbook);
            const long long lastCell = bench::monotonicNanoseconds();
            bench::printFigure("export_ms", double(lastCell - clicked) / 1e6);
            ScopedVariant hidden = ScopedVariant::boolean(false);
            putProperty(xlapp.dispatch(), "visible", std::span(hidden.get(), 1));
        } catch (const std::exception& error) {
            std::fprintf(stderr, "%s\n", error.what());
            status = 1;
        }
        xlbook.Clear();
        xlapp.Clear();
    }
    CoUninitialize();
    return status;
}
