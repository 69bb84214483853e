/*
 * Copies the measurement table into a new spreadsheet workbook through COM automation, calling
 * everything by name on IDispatch pointers. Each step works on the object the previous one
 * returned: application, workbook collection, new workbook, then one property put per cell. A
 * failed step throws, so nothing later runs on a missing object.
 */
#include "spreadsheetexport.h"

#include "platform/com/comptr.h"
#include "platform/com/dispatchcall.h"
#include "platform/com/oleerror.h"

#include <array>

namespace {

// COM must already be started on the calling thread, or CoCreateInstance fails; runProgram starts
// it before the window exists.
ComPtr<IDispatch> createApplication() {
    CLSID clsid;
    OleCheck(CLSIDFromProgID(L"Excel.Application", &clsid));
    ComPtr<IDispatch> application;
    OleCheck(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER,
                              IID_IDispatch, reinterpret_cast<void**>(application.put())));
    if (!application.get())
        throwOleError(E_NOINTERFACE);
    return application;
}

// The dispatch reference a call returned; any other result is a type mismatch.
IDispatch* dispatchOf(const ScopedVariant& result) {
    // The returned pointer is borrowed without an added reference, so the variant must outlive its
    // use.
    if ((*result).vt != VT_DISPATCH || !(*result).pdispVal)
        throwOleError(DISP_E_TYPEMISMATCH);
    return (*result).pdispVal;
}

} // namespace

void putCell(IDispatch* application, int row, int column, const std::string& text) {
    // Reverse order: the value, then the column, then the row.
    std::array<ScopedVariant, 3> arguments{
        ScopedVariant::text(text), ScopedVariant::integer(column), ScopedVariant::integer(row)};
    // Copying a VARIANTARG copies only the struct, so raw[0] shares the BSTR pointer of
    // arguments[0] and arguments has to outlive the call.
    std::array<VARIANTARG, 3> raw{*arguments[0], *arguments[1], *arguments[2]};
    putProperty(application, "cells", raw);
}

void Button2Click(const measure::Measurements& table, OleVariant& xlapp, OleVariant& xlbook) {
    const ComPtr<IDispatch> application = createApplication();
    xlapp = application.get();

    ScopedVariant visible = ScopedVariant::boolean(true);
    putProperty(xlapp.dispatch(), "visible", std::span(visible.get(), 1));

    const ScopedVariant workbooks = callForResult(xlapp.dispatch(), "Workbooks");
    const ScopedVariant workbook = callForResult(dispatchOf(workbooks), "Add");
    xlbook = dispatchOf(workbook);

    // With markcount 2, table rows 0 to 2 go to sheet rows 1 to 3, and table columns 0 to 2 to
    // sheet columns 1 to 3.
    for (int row = 0; row <= table.markcount(); ++row) {
        for (int column = 1; column <= 3; ++column)
            putCell(xlapp.dispatch(), row + 1, column, table.cell(column - 1, row));
    }
}
