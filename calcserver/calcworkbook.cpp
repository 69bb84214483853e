/*
 * A workbook object only holds lifetimes: its member table is empty and Invoke refuses every id,
 * whatever the other arguments.
 */
#include "calcworkbook.h"

namespace spreadsheet {

CalcWorkbook::CalcWorkbook(std::shared_ptr<CalcOffice> office,
                           css::uno::Reference<css::frame::XModel> document)
    : DispatchObject({}), office_(std::move(office)), document_(std::move(document)) {}

HRESULT STDMETHODCALLTYPE CalcWorkbook::Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*,
                                               EXCEPINFO*, UINT*) {
    return DISP_E_MEMBERNOTFOUND;
}

} // namespace spreadsheet
