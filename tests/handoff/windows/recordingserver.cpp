/*
 * Sets up the recording spreadsheet server for a test and takes it down again. The constructor
 * makes the record file, publishes its path and the behaviour through the environment, then loads
 * the module and has it register itself; the journal is read back from that file.
 */
#include "recordingserver.h"

#include "recordfile.h"
#include "serversettings.h"

#include <stdexcept>

namespace recording {
namespace {

// The server's module sits beside the test program.
constexpr const wchar_t* serverModule = L"recordingspreadsheet.dll";

std::wstring newRecordPath() {
    wchar_t folder[MAX_PATH];
    wchar_t path[MAX_PATH];
    // With 0 as its number, GetTempFileNameW also creates the file, which appendToRecord needs
    // because it opens existing files only.
    if (!GetTempPathW(MAX_PATH, folder) || !GetTempFileNameW(folder, L"rec", 0, path))
        throw std::runtime_error("no record file can be made in the temporary folder");
    return path;
}

HRESULT callEntry(HMODULE module, const char* name) {
    auto entry = reinterpret_cast<HRESULT(STDAPICALLTYPE*)()>(
        reinterpret_cast<void*>(GetProcAddress(module, name)));
    // A missing entry point comes back as a failed HRESULT, like a failure of the entry itself.
    return entry ? entry() : HRESULT_FROM_WIN32(GetLastError());
}

} // namespace

// The journal is the server's record file; the server's module, loaded here
// too, registers and unregisters itself.
struct RecordingServer::Storage {
    std::wstring record;
    HMODULE module = nullptr;
};

RecordingServer::RecordingServer(Behaviour behaviour) : storage_(std::make_unique<Storage>()) {
    storage_->record = newRecordPath();
    publishSettings(storage_->record, behaviour);
    storage_->module = LoadLibraryW(serverModule);
    if (!storage_->module || FAILED(callEntry(storage_->module, "DllRegisterServer")))
        throw std::runtime_error("the recording server could not be registered");
}

RecordingServer::~RecordingServer() {
    // The entry point lives in the module, so it must be called before the library is freed.
    unregister();
    FreeLibrary(storage_->module);
    DeleteFileW(storage_->record.c_str());
}

std::vector<std::string> RecordingServer::journal() const {
    return readRecord(storage_->record);
}

void RecordingServer::clearJournal() {
    // The file is emptied rather than deleted; without a file, later lines would be lost.
    createEmptyRecord(storage_->record);
}

void RecordingServer::unregister() {
    callEntry(storage_->module, "DllUnregisterServer");
}

} // namespace recording
