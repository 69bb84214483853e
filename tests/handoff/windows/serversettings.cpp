/*
 * Carries the record path and a Behaviour from the test to the server through environment
 * variables of the process. publishSettings turns each field into text and
 * behaviourFromEnvironment parses it back, so both must agree on the variable and the number base:
 * hexadecimal for result codes, decimal for failingCall.
 */
#include "serversettings.h"

#include <cwchar>
#include <string>
#include <vector>

namespace recording {
namespace {

constexpr const wchar_t* recordVariable = L"RECORDINGSPREADSHEET_RECORD";
constexpr const wchar_t* creationFailureVariable = L"RECORDINGSPREADSHEET_CREATION_FAILURE";
constexpr const wchar_t* unknownMemberVariable = L"RECORDINGSPREADSHEET_UNKNOWN_MEMBER";
constexpr const wchar_t* failingMemberVariable = L"RECORDINGSPREADSHEET_FAILING_MEMBER";
constexpr const wchar_t* failingCallVariable = L"RECORDINGSPREADSHEET_FAILING_CALL";
constexpr const wchar_t* failureVariable = L"RECORDINGSPREADSHEET_FAILURE";
constexpr const wchar_t* descriptionVariable = L"RECORDINGSPREADSHEET_DESCRIPTION";

std::wstring hex(HRESULT code) {
    wchar_t text[16];
    // The cast prints the bit pattern without a sign: E_FAIL becomes "80004005", eight digits that
    // fit with their terminator.
    std::swprintf(text, 16, L"%08X", static_cast<unsigned>(code));
    return text;
}

std::wstring variable(const wchar_t* name) {
    // The first call returns the size with the terminator, the second the length without it: "abc"
    // gives 4, then 3. An unset variable gives 0 and so an empty string.
    const DWORD size = GetEnvironmentVariableW(name, nullptr, 0);
    if (size == 0)
        return {};
    std::vector<wchar_t> value(size);
    const DWORD length = GetEnvironmentVariableW(name, value.data(), size);
    return std::wstring(value.data(), length);
}

HRESULT codeVariable(const wchar_t* name) {
    // Parsed as unsigned because failure codes have the top bit set; a signed 32-bit parse would
    // stop at 7FFFFFFF. An unset variable reads as 0, which is S_OK.
    return static_cast<HRESULT>(std::wcstoul(variable(name).c_str(), nullptr, 16));
}

} // namespace

// Every variable is written on each call, so no setting from an earlier test carries over.
void publishSettings(const std::wstring& record, const Behaviour& behaviour) {
    SetEnvironmentVariableW(recordVariable, record.c_str());
    SetEnvironmentVariableW(creationFailureVariable, hex(behaviour.creationFailure).c_str());
    SetEnvironmentVariableW(unknownMemberVariable, behaviour.unknownMember.c_str());
    SetEnvironmentVariableW(failingMemberVariable, behaviour.failingMember.c_str());
    SetEnvironmentVariableW(failingCallVariable, std::to_wstring(behaviour.failingCall).c_str());
    SetEnvironmentVariableW(failureVariable, hex(behaviour.failure).c_str());
    SetEnvironmentVariableW(descriptionVariable, behaviour.description.c_str());
}

std::wstring recordFromEnvironment() {
    return variable(recordVariable);
}

Behaviour behaviourFromEnvironment() {
    Behaviour behaviour;
    behaviour.creationFailure = codeVariable(creationFailureVariable);
    behaviour.unknownMember = variable(unknownMemberVariable);
    behaviour.failingMember = variable(failingMemberVariable);
    behaviour.failingCall =
        static_cast<int>(std::wcstol(variable(failingCallVariable).c_str(), nullptr, 10));
    behaviour.failure = codeVariable(failureVariable);
    behaviour.description = variable(descriptionVariable);
    return behaviour;
}

} // namespace recording
