/*
 * Answers automation calls on the application object by member id. Invoke checks the kind of call
 * first, then either makes a workbooks object over the same shared office or hands a property put
 * to putVisible or putCell. Those two convert the variants before they ask the office for
 * anything, so an argument of the wrong type never reaches it.
 */
#include "calcapplication.h"

#include "calcworkbooks.h"
#include "invokearguments.h"
#include "unofailure.h"

namespace spreadsheet {
namespace {

enum Member : DISPID { visibleId = 1, workbooksId, cellsId };

// The position is the index in rgvarg, not the order in which the caller wrote the arguments. A
// null argumentError loses only that detail.
HRESULT typeMismatch(UINT* argumentError, UINT position) {
    if (argumentError)
        *argumentError = position;
    return DISP_E_TYPEMISMATCH;
}

} // namespace

CalcApplication::CalcApplication(std::shared_ptr<CalcOffice> office)
    : DispatchObject({{L"visible", visibleId}, {L"Workbooks", workbooksId}, {L"cells", cellsId}}),
      office_(std::move(office)) {}

HRESULT STDMETHODCALLTYPE CalcApplication::Invoke(DISPID dispIdMember, REFIID, LCID, WORD wFlags,
                                                  DISPPARAMS* pDispParams, VARIANT* pVarResult,
                                                  EXCEPINFO* pExcepInfo, UINT* puArgErr) {
    if (!pDispParams)
        return E_POINTER;
    const DISPPARAMS& parameters = *pDispParams;
    HRESULT accepted = S_OK;
    switch (dispIdMember) {
    case visibleId:
        // Has to come before putVisible, which reads rgvarg[0] without looking at the argument
        // count.
        if (FAILED(accepted = checkPropertyPut(wFlags, parameters, 1)))
            return accepted;
        return putVisible(parameters, pExcepInfo, puArgErr);
    case workbooksId:
        if (FAILED(accepted = checkPlainGet(wFlags, parameters)))
            return accepted;
        // A caller that passes no result pointer gets S_OK and no collection is made.
        if (pVarResult) {
            VariantInit(pVarResult);
            pVarResult->vt = VT_DISPATCH;
            pVarResult->pdispVal = new CalcWorkbooks(office_);
        }
        return S_OK;
    case cellsId:
        if (FAILED(accepted = checkPropertyPut(wFlags, parameters, 3)))
            return accepted;
        return putCell(parameters, pExcepInfo, puArgErr);
    default:
        return DISP_E_MEMBERNOTFOUND;
    }
}

HRESULT CalcApplication::putVisible(const DISPPARAMS& parameters, EXCEPINFO* info,
                                    UINT* argumentError) {
    const auto visible = booleanArgument(parameters.rgvarg[0]);
    if (!visible)
        return typeMismatch(argumentError, 0);
    return answerFromOffice(*office_, info, [&] { office_->setVisible(*visible); });
}

// For row 3, column 2 and the value "x", rgvarg holds "x", 2, 3, so a row of the wrong type is
// reported as argument 2. Conversion stops at the first mismatch, starting with the value.
HRESULT CalcApplication::putCell(const DISPPARAMS& parameters, EXCEPINFO* info,
                                 UINT* argumentError) {
    // Reverse order: the value, the column, the row.
    const auto text = textArgument(parameters.rgvarg[0]);
    if (!text)
        return typeMismatch(argumentError, 0);
    const auto column = integerArgument(parameters.rgvarg[1]);
    if (!column)
        return typeMismatch(argumentError, 1);
    const auto row = integerArgument(parameters.rgvarg[2]);
    if (!row)
        return typeMismatch(argumentError, 2);
    return answerFromOffice(*office_, info, [&] { office_->writeCell(*row, *column, *text); });
}

} // namespace spreadsheet
