// Registers the Calc server under "Excel.Application" when the program starts, as
// an installation registers its servers: the server itself, with the UNO
// libraries it needs, stays out of the program until the first export.

#include "calcclsid.h"
#include "officeinstallation.h"
#include "platform/com/serverregistry.h"

namespace spreadsheet {
namespace {

[[maybe_unused]] const bool registered = [] {
    com::registerServer(
        L"Excel.Application",
        {calcApplicationClsid, CLSCTX_INPROC_SERVER, {}, calcInstalled, calcServerModule});
    return true;
}();

} // namespace
} // namespace spreadsheet
