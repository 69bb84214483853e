#pragma once

#include "platform/com/automation.h"

#include <functional>

namespace spreadsheet {

class CalcOffice;

// Runs one request to the office and turns what it throws into the result of an
// automation call: RPC_E_DISCONNECTED once the office or the document is gone,
// or the office no longer answers (see officeconnection.h),
// DISP_E_EXCEPTION with a French description when the office refuses.
HRESULT answerFromOffice(const CalcOffice& office, EXCEPINFO* info,
                         const std::function<void()>& request);

} // namespace spreadsheet
