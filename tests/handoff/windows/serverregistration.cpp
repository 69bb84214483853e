/*
 * Writes and removes the registry entries through which COM finds the recording server.
 * Registration starts with the user's classes, asks COM whether the ProgID now leads to this
 * server, and turns to the machine's classes only if it does not. Removal visits both places.
 */
#include "serverregistration.h"

#include "recordingclsid.h"

#include <ole2.h>

#include <olectl.h>

namespace recording {
namespace {

constexpr const wchar_t* progId = L"Excel.Application";

std::wstring clsidText() {
    // A GUID in braces takes 38 characters and a terminator, so 64 is enough.
    wchar_t text[64];
    StringFromGUID2(recordingClsid, text, 64);
    return text;
}

std::wstring classKey() {
    return L"CLSID\\" + clsidText();
}

// The per-user classes, then the machine's.
const HKEY classOwners[] = {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE};

// Opens the key or creates it. The caller must close the result; null means that access failed.
HKEY openClasses(HKEY owner) {
    HKEY classes = nullptr;
    if (RegCreateKeyExW(owner, L"Software\\Classes", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                        &classes, nullptr) != ERROR_SUCCESS)
        return nullptr;
    return classes;
}

LSTATUS setText(HKEY root, const std::wstring& key, const wchar_t* name,
                const std::wstring& value) {
    // The registry wants the size in bytes with the terminator: "abc" gives (3 + 1) * 2 = 8.
    return RegSetKeyValueW(root, key.c_str(), name, REG_SZ, value.c_str(),
                           static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
}

HRESULT writeEntries(HKEY root, const std::wstring& path) {
    const std::wstring server = classKey() + L"\\InprocServer32";
    // All five writes run while the list is built, before the loop looks at any status; the loop
    // then returns the first failure.
    for (LSTATUS status : {setText(root, std::wstring(progId) + L"\\CLSID", nullptr, clsidText()),
                           setText(root, classKey(), nullptr, L"Recording spreadsheet"),
                           setText(root, classKey() + L"\\ProgID", nullptr, progId),
                           setText(root, server, nullptr, path),
                           setText(root, server, L"ThreadingModel", L"Apartment")}) {
        if (status != ERROR_SUCCESS)
            return HRESULT_FROM_WIN32(status);
    }
    return S_OK;
}

bool namesThisServer(HKEY root) {
    wchar_t value[64];
    // The size is in bytes. A value too long for the buffer makes the read fail, which counts as
    // another server's entry.
    DWORD size = sizeof value;
    const std::wstring key = std::wstring(progId) + L"\\CLSID";
    return RegGetValueW(root, key.c_str(), nullptr, RRF_RT_REG_SZ, nullptr, value, &size) ==
               ERROR_SUCCESS &&
           clsidText() == value;
}

bool comFindsThisServer() {
    CLSID found{};
    return SUCCEEDED(CLSIDFromProgID(progId, &found)) && IsEqualCLSID(found, recordingClsid);
}

HRESULT registerWith(HKEY owner, const std::wstring& path) {
    HKEY classes = openClasses(owner);
    if (!classes)
        return E_ACCESSDENIED;
    const HRESULT hr = writeEntries(classes, path);
    RegCloseKey(classes);
    return hr;
}

} // namespace

HRESULT registerServer(const std::wstring& path) {
    HRESULT hr = registerWith(HKEY_CURRENT_USER, path);
    if (SUCCEEDED(hr) && !comFindsThisServer())
        hr = registerWith(HKEY_LOCAL_MACHINE, path);
    // Entries that were written but that COM still does not resolve to this class count as a
    // failed registration.
    if (SUCCEEDED(hr) && !comFindsThisServer())
        hr = SELFREG_E_CLASS;
    return hr;
}

HRESULT unregisterServer() {
    for (HKEY owner : classOwners) {
        HKEY classes = openClasses(owner);
        if (!classes)
            continue;
        // The ProgID may belong to another spreadsheet, so its owner is checked before the delete;
        // the class key carries this server's own CLSID and needs no such check.
        if (namesThisServer(classes))
            RegDeleteTreeW(classes, progId);
        RegDeleteTreeW(classes, classKey().c_str());
        RegCloseKey(classes);
    }
    return S_OK;
}

} // namespace recording
