#include "unofailure.h"

#include "calcoffice.h"
#include "platform/com/dispatchobject.h"
#include "platform/com/widetext.h"

#include <com/sun/star/lang/DisposedException.hpp>
#include <com/sun/star/lang/IndexOutOfBoundsException.hpp>

#include <new>

namespace spreadsheet {
namespace {

HRESULT refused(EXCEPINFO* info, const std::wstring& description) {
    return DispatchObject::fail(info, L"LibreOffice Calc", description);
}

} // namespace

HRESULT answerFromOffice(const CalcOffice& office, EXCEPINFO* info,
                         const std::function<void()>& request) {
    // An office that no longer answers is one that cannot be reached.
    if (!office.answering())
        return RPC_E_DISCONNECTED;
    try {
        request();
        return S_OK;
    } catch (const css::lang::DisposedException&) {
        return RPC_E_DISCONNECTED;
    } catch (const css::lang::IndexOutOfBoundsException&) {
        return refused(info, L"Cette cellule est hors de la feuille.");
    } catch (const css::uno::RuntimeException&) {
        // A broken connection, or one cut for want of an answer, shows as a
        // runtime error of the bridge.
        if (!office.running() || !office.answering())
            return RPC_E_DISCONNECTED;
        return refused(info, L"LibreOffice a refusé l'opération.");
    } catch (const css::uno::Exception&) {
        return refused(info, L"LibreOffice a refusé l'opération.");
    } catch (const OfficeRequestError& error) {
        return refused(info, wideFromUtf8(error.what()));
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
}

} // namespace spreadsheet
