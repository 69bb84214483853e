/*
 * Answers each Invoke with DISP_E_MEMBERNOTFOUND and leaves the output arguments untouched; the
 * object matters only for the document reference it holds.
 */
#include "calcworkbook.h"

namespace spreadsheet {

CalcWorkbook::CalcWorkbook(css::uno::Reference<css::frame::XModel> document)
    : DispatchObject({}), document_(std::move(document)) {}

HRESULT STDMETHODCALLTYPE CalcWorkbook::Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*,
                                               EXCEPINFO*, UINT*) {
    return DISP_E_MEMBERNOTFOUND;
}

} // namespace spreadsheet
