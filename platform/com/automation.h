#pragma once

// The one place where the program meets COM automation. On Windows the system's
// own headers give every name; elsewhere the stand-in declares the same names with
// the same behaviour, and the servers it knows register themselves with it.

#ifdef _WIN32

#include <windows.h>

#include <ole2.h>
#include <oleauto.h>

#else

#include "platform/com/bstr.h"
#include "platform/com/comtypes.h"
#include "platform/com/dispatch.h"
#include "platform/com/hresult.h"
#include "platform/com/oleruntime.h"
#include "platform/com/systemmessage.h"
#include "platform/com/textconversion.h"
#include "platform/com/variant.h"

#endif
