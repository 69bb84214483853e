#include "recordingserver.h"

#include "platform/com/dispatchobject.h"
#include "platform/com/serverregistry.h"
#include "platform/com/widetext.h"

#include <string>

namespace recording {
namespace {

constexpr CLSID recordingClsid = {0x5c0be1a7, 0x3f10, 0x4d2e, {0x9a, 0x11, 0, 0, 0, 0, 0, 0x01}};

enum MemberId : DISPID { visibleId = 1, workbooksId, addId, cellsId };

std::string narrow(const OLECHAR* text) {
    return text ? utf8FromWide(text, std::char_traits<OLECHAR>::length(text)) : std::string();
}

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

std::string describe(const DISPPARAMS& parameters) {
    std::string text = "[";
    for (UINT i = 0; i < parameters.cArgs; ++i)
        text += (i ? ", " : "") + describe(parameters.rgvarg[i]);
    text += "] named [";
    for (UINT i = 0; i < parameters.cNamedArgs; ++i)
        text += (i ? ", " : "") + std::to_string(parameters.rgdispidNamedArgs[i]);
    return text + "]";
}

// An object of the recording server: logs, then answers as a spreadsheet would.
class RecordedObject : public DispatchObject {
public:
    RecordedObject(std::shared_ptr<RecordingServer::State> state,
                   std::shared_ptr<Application> application, std::string name)
        : DispatchObject({{L"visible", visibleId},
                          {L"Workbooks", workbooksId},
                          {L"Add", addId},
                          {L"cells", cellsId}}),
          state_(std::move(state)), application_(std::move(application)), name_(std::move(name)) {
        ++state_->objectsAlive;
    }

    ULONG STDMETHODCALLTYPE Release() override {
        auto state = state_;
        const std::string name = name_;
        const ULONG left = DispatchObject::Release();
        if (left == 0)
            state->journal.push_back(name + " freed");
        return left;
    }

    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID riid, LPOLESTR* rgszNames, UINT cNames,
                                            LCID lcid, DISPID* rgDispId) override {
        state_->journal.push_back(name_ + " lookup " + narrow(rgszNames[0]) + " (" +
                                  std::to_string(cNames) + " name, locale " + std::to_string(lcid) +
                                  ")");
        if (state_->behaviour.unknownMember == rgszNames[0]) {
            rgDispId[0] = DISPID_UNKNOWN;
            return DISP_E_UNKNOWNNAME;
        }
        return DispatchObject::GetIDsOfNames(riid, rgszNames, cNames, lcid, rgDispId);
    }

    HRESULT STDMETHODCALLTYPE Invoke(DISPID dispIdMember, REFIID, LCID lcid, WORD wFlags,
                                     DISPPARAMS* pDispParams, VARIANT* pVarResult,
                                     EXCEPINFO* pExcepInfo, UINT*) override {
        state_->journal.push_back(name_ + " invoke " + std::to_string(dispIdMember) + " kind " +
                                  std::to_string(wFlags) + " locale " + std::to_string(lcid) + " " +
                                  describe(*pDispParams) + (pVarResult ? " result wanted" : ""));
        switch (dispIdMember) {
        case visibleId:
            application_->visible = pDispParams->rgvarg[0].boolVal == VARIANT_TRUE;
            return S_OK;
        case workbooksId:
            return handOut(pVarResult, "workbooks");
        case addId: {
            const HRESULT hr = handOut(pVarResult, "workbook");
            application_->workbook = pVarResult->pdispVal;
            return hr;
        }
        case cellsId:
            return writeCell(*pDispParams, pExcepInfo);
        default:
            return DISP_E_MEMBERNOTFOUND;
        }
    }

private:
    HRESULT handOut(VARIANT* result, const std::string& kind) {
        result->vt = VT_DISPATCH;
        result->pdispVal =
            new RecordedObject(state_, application_, kind + std::to_string(application_->number));
        return S_OK;
    }

    HRESULT writeCell(const DISPPARAMS& parameters, EXCEPINFO* info) {
        const Behaviour& behaviour = state_->behaviour;
        if (behaviour.failingCell > 0 && ++application_->cellCalls >= behaviour.failingCell) {
            if (behaviour.cellsFailure == DISP_E_EXCEPTION)
                return fail(info, L"Recording", behaviour.cellsDescription);
            return behaviour.cellsFailure;
        }
        const VARIANT& value = parameters.rgvarg[0];
        const int row = parameters.rgvarg[2].lVal;
        const int column = parameters.rgvarg[1].lVal;
        application_->cells[{row, column}] =
            utf8FromWide(value.bstrVal, SysStringLen(value.bstrVal));
        return S_OK;
    }

    ~RecordedObject() override { --state_->objectsAlive; }

    std::shared_ptr<RecordingServer::State> state_;
    std::shared_ptr<Application> application_;
    std::string name_;
};

} // namespace

RecordingServer::RecordingServer(Behaviour behaviour)
    : state_(std::make_shared<State>(State{std::move(behaviour), {}, {}, 0})) {
    com::registerServer(L"Excel.Application",
                        {recordingClsid,
                         CLSCTX_INPROC_SERVER,
                         [state = state_](REFIID riid, void** object) -> HRESULT {
                             if (FAILED(state->behaviour.creationFailure))
                                 return state->behaviour.creationFailure;
                             auto application = std::make_shared<Application>();
                             application->number = static_cast<int>(state->applications.size()) + 1;
                             application->name =
                                 "application" + std::to_string(application->number);
                             auto* created =
                                 new RecordedObject(state, application, application->name);
                             application->object = created;
                             state->applications.push_back(application);
                             const HRESULT hr = created->QueryInterface(riid, object);
                             created->Release();
                             return hr;
                         },
                         {},
                         {}});
}

RecordingServer::~RecordingServer() {
    com::unregisterServer(L"Excel.Application");
}

ULONG referencesOf(IDispatch* object) {
    object->AddRef();
    return object->Release();
}

} // namespace recording
