#pragma once

#include "platform/com/automation.h"

namespace recording {

// The identifiers the recording server's objects give their members.
enum MemberId : DISPID { visibleId = 1, workbooksId, addId, cellsId };

} // namespace recording
