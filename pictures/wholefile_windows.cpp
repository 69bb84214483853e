/*
 * Reads a whole file through Win32 calls. The reported size is only a first guess for the buffer;
 * the loop trusts nothing but a read of zero bytes as the end. Failures become text at once, while
 * the last error code is still current.
 */
#include "wholefile.h"

#include "windows_seam.h"

#include <algorithm>

namespace pictures {

namespace {

// The system's message for the code, in the user's language.
QString describe(DWORD error) {
    wchar_t buffer[512];
    const DWORD length =
        FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error,
                       0, buffer, sizeof buffer / sizeof *buffer, nullptr);
    // A failed lookup gives length 0 and so an empty text.
    return QString::fromWCharArray(buffer, int(length));
}

// Closes the handle however the reading ends.
class FileHandle {
public:
    explicit FileHandle(HANDLE handle) : handle_(handle) {}
    ~FileHandle() {
        // CreateFileW reports failure with this value, not with null.
        if (handle_ != INVALID_HANDLE_VALUE)
            CloseHandle(handle_);
    }
    // A copy would close the same handle twice.
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    HANDLE get() const { return handle_; }

private:
    HANDLE handle_;
};

} // namespace

std::optional<QByteArray> readWholeFile(const QString& path, QString& failure) {
    // Sharing for reading only makes the open fail when another program already holds the file
    // open for writing.
    const FileHandle file(CreateFileW(reinterpret_cast<const wchar_t*>(path.utf16()), GENERIC_READ,
                                      FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL, nullptr));
    if (file.get() == INVALID_HANDLE_VALUE) {
        failure = describe(GetLastError());
        return std::nullopt;
    }
    // Room for the whole file and one byte more, so that the end is seen without growing.
    LARGE_INTEGER size{};
    // An unknown or zero size gives a buffer of one byte, which then doubles as needed.
    const qsizetype expected =
        GetFileSizeEx(file.get(), &size) && size.QuadPart > 0 ? qsizetype(size.QuadPart) : 0;
    QByteArray bytes(expected + 1, Qt::Uninitialized);
    qsizetype used = 0;
    for (;;) {
        if (used == bytes.size())
            bytes.resize(bytes.size() * 2);
        const qsizetype room = bytes.size() - used;
        DWORD got = 0;
        // A DWORD holds 32 bits, so each read is capped at 1 GiB; a larger file takes several
        // turns.
        if (!ReadFile(file.get(), bytes.data() + used, DWORD(std::min<qsizetype>(room, 1 << 30)),
                      &got, nullptr)) {
            failure = describe(GetLastError());
            return std::nullopt;
        }
        if (got == 0)
            break;
        used += got;
    }
    // Drops the unused tail: a 10-byte file read into 11 bytes ends with 10.
    bytes.truncate(used);
    return bytes;
}

} // namespace pictures
