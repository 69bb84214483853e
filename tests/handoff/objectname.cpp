/*
 * Identifies a COM object and counts its references through the object's own interface, with the
 * journal telling which object answered.
 */
#include "recordingserver.h"

#include <string>

namespace recording {

std::string nameOf(IDispatch* object, const RecordingServer& server) {
    if (!object)
        return "nothing";
    // Only lines the probe adds are searched, so an earlier probe of another object cannot match.
    const std::size_t before = server.journal().size();
    OLECHAR probe[] = L"nameOfThisObject";
    LPOLESTR names[] = {probe};
    DISPID member = DISPID_UNKNOWN;
    object->GetIDsOfNames(IID_NULL, names, 1, GetThreadLocale(), &member);
    const std::vector<std::string> journal = server.journal();
    for (std::size_t line = before; line < journal.size(); ++line) {
        const std::size_t at = journal[line].find(" lookup nameOfThisObject ");
        if (at != std::string::npos)
            return journal[line].substr(0, at);
    }
    return "unknown to the server";
}

ULONG referencesOf(IDispatch* object) {
    // Release returns the count left, so one holder gives 1, 2, then 1.
    object->AddRef();
    return object->Release();
}

} // namespace recording
