/*
 * Turns the automation call Add into a new Calc document. Invoke checks the id and the form of the
 * call, runs addDocument through answerFromOffice, which supplies the HRESULT, and wraps the
 * document in a workbook object sharing the same office.
 */
#include "calcworkbooks.h"

#include "calcworkbook.h"
#include "invokearguments.h"
#include "unofailure.h"

namespace spreadsheet {
namespace {

constexpr DISPID addId = 1;

} // namespace

CalcWorkbooks::CalcWorkbooks(std::shared_ptr<CalcOffice> office)
    : DispatchObject({{L"Add", addId}}), office_(std::move(office)) {}

HRESULT STDMETHODCALLTYPE CalcWorkbooks::Invoke(DISPID dispIdMember, REFIID, LCID, WORD wFlags,
                                                DISPPARAMS* pDispParams, VARIANT* pVarResult,
                                                EXCEPINFO* pExcepInfo, UINT*) {
    if (!pDispParams)
        return E_POINTER;
    if (dispIdMember != addId)
        return DISP_E_MEMBERNOTFOUND;
    if (const HRESULT accepted = checkPlainGet(wFlags, *pDispParams); FAILED(accepted))
        return accepted;
    css::uno::Reference<css::frame::XModel> document;
    const HRESULT hr =
        answerFromOffice(*office_, pExcepInfo, [&] { document = office_->addDocument(); });
    // A caller that wants no result still gets its document opened; just the workbook object is
    // left out.
    if (SUCCEEDED(hr) && pVarResult) {
        VariantInit(pVarResult);
        pVarResult->vt = VT_DISPATCH;
        pVarResult->pdispVal = new CalcWorkbook(office_, document);
    }
    return hr;
}

} // namespace spreadsheet
