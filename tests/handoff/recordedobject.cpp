/*
 * Answers automation calls as a spreadsheet would while noting each of them. createApplication
 * makes the first object; its Workbooks and the collection's Add hand out further ones, which
 * share the server's state and one set of call counts per application. Invoke notes the call,
 * checks the identifier and the arguments, lets the configured behaviour refuse it, and only then
 * acts. Refusals go through answer, which adds the failure line to the journal.
 */
#include "recordedobject.h"

#include "platform/com/dispatchobject.h"
#include "platform/com/widetext.h"

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace recording {
namespace {

// In the order of their identifiers, which count from 1.
constexpr DispatchObject::Member members[] = {
    {L"visible", visibleId}, {L"Workbooks", workbooksId}, {L"Add", addId}, {L"cells", cellsId}};

// The cast avoids passing a negative number to %X: DISP_E_EXCEPTION is written as 80020009.
std::string hex(HRESULT code) {
    char text[16];
    std::snprintf(text, sizeof text, "%08X", static_cast<unsigned>(code));
    return text;
}

// A null name becomes empty text, as measuring its length would read through the null pointer.
std::string narrow(const OLECHAR* text) {
    return text ? utf8FromWide(text, std::char_traits<OLECHAR>::length(text)) : std::string();
}

// The type decides which field of the variant may be read, so a type not listed here is noted by
// its number alone.
std::string describe(const VARIANT& value) {
    switch (value.vt) {
    case VT_BOOL:
        return "VT_BOOL " + std::to_string(value.boolVal);
    case VT_I4:
        return "VT_I4 " + std::to_string(value.lVal);
    case VT_BSTR:
        return "VT_BSTR \"" + utf8FromWide(value.bstrVal, SysStringLen(value.bstrVal)) + "\"";
    default:
        return "vt " + std::to_string(value.vt);
    }
}

// Keeps the order of rgvarg. Writing "5.0" to row 2, column 3 reads [VT_BSTR "5.0", VT_I4 3, VT_I4
// 2] named [-3]. The patterns in record.cpp match this text exactly, so change both together.
std::string describe(const DISPPARAMS& parameters) {
    std::string text = "[";
    for (UINT i = 0; i < parameters.cArgs; ++i)
        text += (i ? ", " : "") + describe(parameters.rgvarg[i]);
    text += "] named [";
    for (UINT i = 0; i < parameters.cNamedArgs; ++i)
        text += (i ? ", " : "") + std::to_string(parameters.rgdispidNamedArgs[i]);
    return text + "]";
}

// What a member takes: the call kinds it answers and the types of its
// arguments in the order the call passes them.
struct Signature {
    WORD kinds;
    std::vector<VARTYPE> arguments;
};

// A property put passes its new value first in rgvarg, which is why VT_BSTR stands before the two
// indices of "cells".
Signature signatureOf(DISPID member) {
    switch (member) {
    case visibleId:
        return {DISPATCH_PROPERTYPUT, {VT_BOOL}};
    case cellsId:
        return {DISPATCH_PROPERTYPUT, {VT_BSTR, VT_I4, VT_I4}};
    default:
        return {DISPATCH_METHOD | DISPATCH_PROPERTYGET, {}};
    }
}

// The answer of a spreadsheet to a call that does not fit the member.
HRESULT checkCall(DISPID member, WORD kind, const DISPPARAMS& parameters, const VARIANT* result) {
    const Signature signature = signatureOf(member);
    // One shared bit is enough, so a call flagged as both method and property get passes for
    // Workbooks, while a property put finds no bit in common.
    if (!(kind & signature.kinds))
        return DISP_E_MEMBERNOTFOUND;
    // A put must name its value with DISPID_PROPERTYPUT. The other members must bring a place for
    // the result, because handOut writes to it without looking.
    if (signature.kinds == DISPATCH_PROPERTYPUT) {
        if (parameters.cNamedArgs != 1 || parameters.rgdispidNamedArgs[0] != DISPID_PROPERTYPUT)
            return DISP_E_PARAMNOTOPTIONAL;
    } else if (!result) {
        return E_INVALIDARG;
    }
    // The count is compared first, so that the loop stays within signature.arguments.
    if (parameters.cArgs != signature.arguments.size())
        return DISP_E_BADPARAMCOUNT;
    for (UINT i = 0; i < parameters.cArgs; ++i) {
        if (parameters.rgvarg[i].vt != signature.arguments[i])
            return DISP_E_TYPEMISMATCH;
    }
    return S_OK;
}

// What an application and the objects it hands out share.
struct Application {
    int number = 0;
    // Calls made so far, by member, on the application and its objects.
    std::map<DISPID, int> calls;
};

// An object of the recording server: notes, then answers as a spreadsheet would.
class RecordedObject : public DispatchObject {
public:
    // The number is that of the application, so the workbook of application2 is "workbook2", and
    // two workbooks added by one application would share a name. The name is built from
    // application_, as the parameter has been moved from by then.
    RecordedObject(std::shared_ptr<ServerState> state, std::shared_ptr<Application> application,
                   const std::string& kind)
        : DispatchObject({members[0], members[1], members[2], members[3]}),
          state_(std::move(state)), application_(std::move(application)),
          name_(kind + std::to_string(application_->number)) {
        state_->note(name_ + " created");
    }

    ULONG STDMETHODCALLTYPE Release() override {
        // The base Release may destroy this object with its members, so the state and the name are
        // copied first for the line noted afterwards.
        auto state = state_;
        const std::string name = name_;
        const ULONG left = DispatchObject::Release();
        if (left == 0)
            state->note(name + " freed");
        return left;
    }

    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID riid, LPOLESTR* rgszNames, UINT cNames,
                                            LCID lcid, DISPID* rgDispId) override {
        const OLECHAR* name = rgszNames && cNames > 0 ? rgszNames[0] : nullptr;
        state_->note(name_ + " lookup " + narrow(name) + " (" + std::to_string(cNames) +
                     " name, locale " + std::to_string(lcid) + ")");
        HRESULT hr = DISP_E_UNKNOWNNAME;
        // For the member the behaviour hides, the base class is not asked and hr keeps
        // DISP_E_UNKNOWNNAME.
        if (name && rgDispId && state_->behaviour.unknownMember == name)
            rgDispId[0] = DISPID_UNKNOWN;
        else
            hr = DispatchObject::GetIDsOfNames(riid, rgszNames, cNames, lcid, rgDispId);
        return answer(hr);
    }

    HRESULT STDMETHODCALLTYPE Invoke(DISPID dispIdMember, REFIID, LCID lcid, WORD wFlags,
                                     DISPPARAMS* pDispParams, VARIANT* pVarResult,
                                     EXCEPINFO* pExcepInfo, UINT*) override {
        // describe needs the parameters, so a call without them leaves only a failure line and no
        // invoke line.
        if (!pDispParams)
            return answer(E_POINTER);
        state_->note(name_ + " invoke " + std::to_string(dispIdMember) + " kind " +
                     std::to_string(wFlags) + " locale " + std::to_string(lcid) + " " +
                     describe(*pDispParams) + (pVarResult ? " result wanted" : ""));
        // The identifiers run without gaps from visibleId to cellsId. refusal uses them less one
        // as an index into members, so this check must come before it.
        if (dispIdMember < visibleId || dispIdMember > cellsId)
            return answer(DISP_E_MEMBERNOTFOUND);
        // A call refused here is not counted, so failingCall numbers only well-formed calls.
        if (const HRESULT hr = checkCall(dispIdMember, wFlags, *pDispParams, pVarResult);
            FAILED(hr))
            return answer(hr);
        if (const HRESULT hr = refusal(dispIdMember, pExcepInfo); FAILED(hr))
            return answer(hr);
        switch (dispIdMember) {
        case workbooksId:
            return handOut(pVarResult, "workbooks");
        case addId:
            return handOut(pVarResult, "workbook");
        default:
            // "visible" and "cells" take their values; the journal holds them.
            return S_OK;
        }
    }

private:
    ~RecordedObject() override = default;

    // The failure line directly follows the invoke line, which is how Record knows that the call
    // did not take effect.
    HRESULT answer(HRESULT hr) {
        if (FAILED(hr))
            state_->note(name_ + " failed " + hex(hr));
        return hr;
    }

    // The failure the behaviour gives this call, or S_OK.
    HRESULT refusal(DISPID member, EXCEPINFO* info) {
        const Behaviour& behaviour = state_->behaviour;
        // Counts every call that gets this far, whether or not it is then refused. With
        // failingCall 3 for "cells", the first two calls succeed and the third and all later ones
        // fail; 0 turns failures off.
        const int call = ++application_->calls[member];
        if (behaviour.failingCall == 0 || call < behaviour.failingCall ||
            behaviour.failingMember != members[member - 1].name)
            return S_OK;
        // Only DISP_E_EXCEPTION comes with a description in the EXCEPINFO; other failures give
        // their code alone.
        if (behaviour.failure == DISP_E_EXCEPTION)
            return fail(info, L"Recording", behaviour.description);
        return behaviour.failure;
    }

    HRESULT handOut(VARIANT* result, const std::string& kind) {
        result->vt = VT_DISPATCH;
        // The new object's first reference passes to the caller, who must release it.
        result->pdispVal = new RecordedObject(state_, application_, kind);
        return S_OK;
    }

    std::shared_ptr<ServerState> state_;
    std::shared_ptr<Application> application_;
    std::string name_;
};

} // namespace

HRESULT createApplication(const std::shared_ptr<ServerState>& state, REFIID riid, void** object) {
    *object = nullptr;
    // Tested before the counter is raised, so a failed creation uses up no number and leaves no
    // journal line.
    if (FAILED(state->behaviour.creationFailure))
        return state->behaviour.creationFailure;
    auto application = std::make_shared<Application>();
    application->number = ++state->applicationsCreated;
    auto* created = new RecordedObject(state, application, "application");
    const HRESULT hr = created->QueryInterface(riid, object);
    // Gives up the reference from construction and leaves the one QueryInterface gave the caller.
    // If that interface was refused, this frees the object, and the journal shows it created and
    // freed.
    created->Release();
    return hr;
}

} // namespace recording
