#pragma once

#include "calcoffice.h"
#include "platform/com/dispatchobject.h"

#include <com/sun/star/frame/XModel.hpp>

#include <memory>

namespace spreadsheet {

// A workbook added through an application: it keeps its Calc document
// referenced, and its office held as the application does, and exposes no
// member of its own.
class CalcWorkbook : public DispatchObject {
public:
    CalcWorkbook(std::shared_ptr<CalcOffice> office,
                 css::uno::Reference<css::frame::XModel> document);

    HRESULT STDMETHODCALLTYPE Invoke(DISPID dispIdMember, REFIID riid, LCID lcid, WORD wFlags,
                                     DISPPARAMS* pDispParams, VARIANT* pVarResult,
                                     EXCEPINFO* pExcepInfo, UINT* puArgErr) override;

private:
    std::shared_ptr<CalcOffice> office_;
    css::uno::Reference<css::frame::XModel> document_;
};

} // namespace spreadsheet
