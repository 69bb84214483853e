#pragma once

// The objects of a recording "Excel.Application": an application, its workbooks
// collection and the workbooks it adds. Each notes in the server's journal
// every lookup and call made on it, the calls it refuses, and when it comes into
// being and goes:
//   application1 created
//   application1 lookup visible (1 name, locale 1036)
//   application1 invoke 1 kind 4 locale 0 [VT_BOOL -1] named [-3]
//   application1 failed 80020009
//   workbooks1 freed
// Arguments are noted in the order the call passes them, the last one first.

#include "memberids.h"
#include "serverstate.h"

#include <memory>

namespace recording {

// Creates the server's next application, unless the behaviour makes the creation
// fail, and gives its interface riid with one reference.
HRESULT createApplication(const std::shared_ptr<ServerState>& state, REFIID riid, void** object);

} // namespace recording
