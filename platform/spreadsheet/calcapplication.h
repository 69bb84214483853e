#pragma once

#include "calcoffice.h"
#include "platform/com/dispatchobject.h"

#include <memory>

namespace spreadsheet {

// Asked of an application object through QueryInterface, gives the object itself
// (no reference taken), for the program's own tests and measurements.
inline constexpr IID IID_CalcApplication = {
    0x8d3c51e2, 0x6b0f, 0x4a57, {0xb1, 0x2e, 0x4f, 0x70, 0x93, 0xa6, 0x5c, 0x18}};

// "Excel.Application" over one LibreOffice of its own. Members: "visible"
// (property put of a boolean), "Workbooks" (the collection of workbooks) and
// "cells" (property put with row and column: writes the cell of the active
// workbook's first sheet).
class CalcApplication : public DispatchObject {
public:
    explicit CalcApplication(std::shared_ptr<CalcOffice> office);

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppvObject) override;
    HRESULT STDMETHODCALLTYPE Invoke(DISPID dispIdMember, REFIID riid, LCID lcid, WORD wFlags,
                                     DISPPARAMS* pDispParams, VARIANT* pVarResult,
                                     EXCEPINFO* pExcepInfo, UINT* puArgErr) override;

    CalcOffice& office() { return *office_; }

private:
    HRESULT putVisible(const DISPPARAMS& parameters, EXCEPINFO* info, UINT* argumentError);
    HRESULT putCell(const DISPPARAMS& parameters, EXCEPINFO* info, UINT* argumentError);

    std::shared_ptr<CalcOffice> office_;
};

} // namespace spreadsheet
