#pragma once

#include "calcoffice.h"
#include "platform/com/dispatchobject.h"

#include <memory>

namespace spreadsheet {

// The workbooks of an application. Member: "Add", which opens a new Calc
// document, makes it the active one and gives its workbook object.
class CalcWorkbooks : public DispatchObject {
public:
    explicit CalcWorkbooks(std::shared_ptr<CalcOffice> office);

    HRESULT STDMETHODCALLTYPE Invoke(DISPID dispIdMember, REFIID riid, LCID lcid, WORD wFlags,
                                     DISPPARAMS* pDispParams, VARIANT* pVarResult,
                                     EXCEPINFO* pExcepInfo, UINT* puArgErr) override;

private:
    std::shared_ptr<CalcOffice> office_;
};

} // namespace spreadsheet
