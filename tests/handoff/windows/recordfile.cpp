/*
 * Keeps the record as a plain file of lines ending in "\n". No handle stays open between calls:
 * each function opens the file by path and FileHandle closes it on return, so writer and reader
 * share only the file itself.
 */
#include "recordfile.h"

#include <windows.h>

namespace recording {
namespace {

// Closes the file when it goes.
class FileHandle {
public:
    explicit FileHandle(HANDLE handle) : handle_(handle) {}
    ~FileHandle() {
        if (ok())
            CloseHandle(handle_);
    }
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;

    bool ok() const { return handle_ != INVALID_HANDLE_VALUE; }
    HANDLE get() const { return handle_; }

private:
    HANDLE handle_;
};

// Every open here allows the others, so a record can be read, emptied or deleted while another
// handle to it exists.
constexpr DWORD shareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

} // namespace

bool createEmptyRecord(const std::wstring& path) {
    FileHandle file(CreateFileW(path.c_str(), GENERIC_WRITE, shareAll, nullptr, CREATE_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
    return file.ok();
}

void appendToRecord(const std::wstring& path, const std::string& line) {
    // Opened for each line so that every line is on disk before the call returns.
    FileHandle file(CreateFileW(path.c_str(), FILE_APPEND_DATA, shareAll, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.ok())
        return;
    const std::string text = line + "\n";
    DWORD written = 0;
    WriteFile(file.get(), text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
}

std::vector<std::string> readRecord(const std::wstring& path) {
    FileHandle file(CreateFileW(path.c_str(), GENERIC_READ, shareAll, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
    std::string text;
    char buffer[4096];
    DWORD read = 0;
    // A file that cannot be opened skips the loop and yields no lines.
    while (file.ok() && ReadFile(file.get(), buffer, sizeof buffer, &read, nullptr) && read > 0)
        text.append(buffer, read);
    std::vector<std::string> lines;
    // Only text ended by a newline counts: "a\nbc\n" gives "a" and "bc", while an unfinished last
    // line is left out.
    for (std::size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos;
         start = end + 1)
        lines.push_back(text.substr(start, end - start));
    return lines;
}

} // namespace recording
