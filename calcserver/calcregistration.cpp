// Registers the Calc server under "Excel.Application" when the program starts, as
// an installation registers its servers: the server itself, with the UNO
// libraries it needs, stays out of the program until the first export. Then
// sees to the offices that earlier runs of the program left behind.

#include "calcclsid.h"
#include "officeinstallation.h"
#include "platform/com/serverregistry.h"
#include "runsweep.h"

namespace spreadsheet {
namespace {

[[maybe_unused]] const bool registered = [] {
    com::registerServer(
        L"Excel.Application",
        {calcApplicationClsid, CLSCTX_INPROC_SERVER, {}, calcInstalled, calcServerModule});
    startSweep(watcherBesideProgram());
    return true;
}();

} // namespace
} // namespace spreadsheet
