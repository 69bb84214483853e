#pragma once

#include "calcoffice.h"
#include "platform/com/dispatchobject.h"

#include <memory>

namespace spreadsheet {

// "Excel.Application" over one LibreOffice of its own. Members: "visible"
// (property put of a boolean), "Workbooks" (the collection of workbooks) and
// "cells" (property put with row and column: writes the cell of the active
// workbook's first sheet).
class CalcApplication : public DispatchObject {
public:
    explicit CalcApplication(std::shared_ptr<CalcOffice> office);

    HRESULT STDMETHODCALLTYPE Invoke(DISPID dispIdMember, REFIID riid, LCID lcid, WORD wFlags,
                                     DISPPARAMS* pDispParams, VARIANT* pVarResult,
                                     EXCEPINFO* pExcepInfo, UINT* puArgErr) override;

private:
    HRESULT putVisible(const DISPPARAMS& parameters, EXCEPINFO* info, UINT* argumentError);
    HRESULT putCell(const DISPPARAMS& parameters, EXCEPINFO* info, UINT* argumentError);

    std::shared_ptr<CalcOffice> office_;
};

} // namespace spreadsheet
