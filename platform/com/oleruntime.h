#pragma once

// The COM library calls: initialisation of the thread, and creation of objects
// from the servers that are registered (see serverregistry.h).

#include "platform/com/comtypes.h"

struct IUnknown;
using LPUNKNOWN = IUnknown*;

inline constexpr DWORD CLSCTX_INPROC_SERVER = 0x1;
inline constexpr DWORD CLSCTX_LOCAL_SERVER = 0x4;

// S_OK the first time on a thread, S_FALSE when the thread is already initialised.
HRESULT CoInitialize(LPVOID pvReserved);
// Undoes one successful CoInitialize of the calling thread.
void CoUninitialize();
// The class of a programmatic identifier such as "Excel.Application";
// CO_E_CLASSSTRING when no installed server has that identifier.
HRESULT CLSIDFromProgID(LPCOLESTR lpszProgID, CLSID* lpclsid);
// Creates one new object of the class and asks it for riid. CO_E_NOTINITIALIZED
// on a thread without CoInitialize; REGDB_E_CLASSNOTREG when no server of that
// class can run in the allowed contexts.
HRESULT CoCreateInstance(REFCLSID rclsid, LPUNKNOWN pUnkOuter, DWORD dwClsContext, REFIID riid,
                         LPVOID* ppv);
// The locale of the calling thread, as given to GetIDsOfNames.
LCID GetThreadLocale();
