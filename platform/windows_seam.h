#pragma once

// The few Windows names the program calls. On Windows the system headers give
// them; elsewhere this declares them, and platform/ supplies the functions.

#ifdef _WIN32

// std::min and std::max must stay usable beside the system headers.
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <shellapi.h>

#else

#include <cstdint>

struct HWND__;
struct HINSTANCE__;

using HWND = HWND__*;
using HINSTANCE = HINSTANCE__*;
using HANDLE = void*;
using LPCSTR = const char*;
using INT = int;
using UINT = unsigned int;
using DWORD = std::uint32_t;
using BOOL = int;

#ifndef FALSE
inline constexpr BOOL FALSE = 0;
#endif
#ifndef TRUE
inline constexpr BOOL TRUE = 1;
#endif

inline constexpr INT SW_SHOW = 5;

// Failure values of ShellExecuteA: anything of 32 or less.
inline constexpr INT SE_ERR_FNF = 2;
inline constexpr INT SE_ERR_ACCESSDENIED = 5;
inline constexpr INT SE_ERR_OOM = 8;
inline constexpr INT SE_ERR_NOASSOC = 31;

// Sounds a tone of the given frequency (hertz) and duration (milliseconds) and
// returns when it has ended.
BOOL Beep(DWORD dwFreq, DWORD dwDuration);

// Opens a file or address with the program the desktop has for it. The result,
// taken as an unsigned number, is greater than 32 on success.
HINSTANCE ShellExecuteA(HWND hwnd, LPCSTR lpOperation, LPCSTR lpFile, LPCSTR lpParameters,
                        LPCSTR lpDirectory, INT nShowCmd);

// The calling process, as a handle that stands for it.
HANDLE GetCurrentProcess();
// Ends the process at once with the exit code, running nothing more of it: no
// destructor, no handler of the process's end. Only the calling process
// itself can be ended here; for any other handle it returns FALSE.
BOOL TerminateProcess(HANDLE hProcess, UINT uExitCode);

#endif
