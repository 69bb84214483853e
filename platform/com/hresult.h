/*
 * Defines result codes as signed 32-bit numbers whose sign alone tells success from failure. The
 * failure codes are written in their usual unsigned hexadecimal form and converted at compile
 * time, so they can stand in constant tables and be compared directly with what a call returns.
 */
#pragma once

// Result codes of COM calls, with the values Windows gives them.

#include "platform/com/comtypes.h"

// Zero and positive codes both succeed, so S_FALSE passes; a test against S_OK alone would take it
// for a failure.
constexpr bool SUCCEEDED(HRESULT hr) {
    return hr >= 0;
}
constexpr bool FAILED(HRESULT hr) {
    return hr < 0;
}

// 0x80004005 is too large for a signed 32-bit number; the cast keeps its bits and gives
// -2147467259, which FAILED recognises by its sign.
constexpr HRESULT comCode(std::uint32_t value) {
    return static_cast<HRESULT>(value);
}

inline constexpr HRESULT S_OK = 0;
inline constexpr HRESULT S_FALSE = 1;

inline constexpr HRESULT E_NOTIMPL = comCode(0x80004001);
inline constexpr HRESULT E_NOINTERFACE = comCode(0x80004002);
inline constexpr HRESULT E_POINTER = comCode(0x80004003);
inline constexpr HRESULT E_ABORT = comCode(0x80004004);
inline constexpr HRESULT E_FAIL = comCode(0x80004005);
inline constexpr HRESULT E_UNEXPECTED = comCode(0x8000FFFF);
// 0x8007 marks a wrapped Win32 error whose number is the low word: 0x000E is 14 here, and 0x0057
// is 87 in E_INVALIDARG.
inline constexpr HRESULT E_OUTOFMEMORY = comCode(0x8007000E);
inline constexpr HRESULT E_INVALIDARG = comCode(0x80070057);

inline constexpr HRESULT RPC_E_CHANGED_MODE = comCode(0x80010106);
inline constexpr HRESULT RPC_E_DISCONNECTED = comCode(0x80010108);
inline constexpr HRESULT RPC_E_SERVERFAULT = comCode(0x80010105);

inline constexpr HRESULT DISP_E_UNKNOWNINTERFACE = comCode(0x80020001);
inline constexpr HRESULT DISP_E_MEMBERNOTFOUND = comCode(0x80020003);
inline constexpr HRESULT DISP_E_PARAMNOTFOUND = comCode(0x80020004);
inline constexpr HRESULT DISP_E_TYPEMISMATCH = comCode(0x80020005);
inline constexpr HRESULT DISP_E_UNKNOWNNAME = comCode(0x80020006);
inline constexpr HRESULT DISP_E_NONAMEDARGS = comCode(0x80020007);
inline constexpr HRESULT DISP_E_BADVARTYPE = comCode(0x80020008);
// throwOleError reads the EXCEPINFO for this code alone.
inline constexpr HRESULT DISP_E_EXCEPTION = comCode(0x80020009);
inline constexpr HRESULT DISP_E_BADINDEX = comCode(0x8002000B);
inline constexpr HRESULT DISP_E_BADPARAMCOUNT = comCode(0x8002000E);
inline constexpr HRESULT DISP_E_PARAMNOTOPTIONAL = comCode(0x8002000F);

inline constexpr HRESULT REGDB_E_CLASSNOTREG = comCode(0x80040154);
inline constexpr HRESULT CLASS_E_NOAGGREGATION = comCode(0x80040110);
inline constexpr HRESULT CLASS_E_CLASSNOTAVAILABLE = comCode(0x80040111);
inline constexpr HRESULT CO_E_NOTINITIALIZED = comCode(0x800401F0);
inline constexpr HRESULT CO_E_CLASSSTRING = comCode(0x800401F3);
inline constexpr HRESULT CO_E_SERVER_EXEC_FAILURE = comCode(0x80080005);
