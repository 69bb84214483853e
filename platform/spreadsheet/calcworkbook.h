#pragma once

#include "platform/com/dispatchobject.h"

#include <com/sun/star/frame/XModel.hpp>

namespace spreadsheet {

// A workbook added through an application: it keeps its Calc document
// referenced and exposes no member of its own.
class CalcWorkbook : public DispatchObject {
public:
    explicit CalcWorkbook(css::uno::Reference<css::frame::XModel> document);

    HRESULT STDMETHODCALLTYPE Invoke(DISPID dispIdMember, REFIID riid, LCID lcid, WORD wFlags,
                                     DISPPARAMS* pDispParams, VARIANT* pVarResult,
                                     EXCEPINFO* pExcepInfo, UINT* puArgErr) override;

private:
    css::uno::Reference<css::frame::XModel> document_;
};

} // namespace spreadsheet
