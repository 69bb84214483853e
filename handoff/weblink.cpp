#include "weblink.h"

#include "tapplication.h"
#include "windows_seam.h"

#include <cstdint>
#include <cstring>

const char homepage[] = SCOPELUNE_HOMEPAGE;

namespace {
std::string lowerAsciiLetters(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') {
            c = char(c - 'A' + 'a');
        }
    }
    return text;
}
} // namespace

bool openurl(const std::string& address) {
    const std::string scheme = "http://";
    const std::string url =
        lowerAsciiLetters(address).find(scheme) == std::string::npos ? scheme + address : address;
    // The shell gets the address as zero-terminated text in a buffer of this
    // size; one that does not fit is refused rather than cut.
    char buffer[longestAddress + 1];
    if (url.size() >= sizeof buffer) {
        return false;
    }
    std::memcpy(buffer, url.c_str(), url.size() + 1);
    const HINSTANCE result =
        ShellExecuteA(Application->Handle(), "open", buffer, nullptr, nullptr, SW_SHOW);
    return reinterpret_cast<std::uintptr_t>(result) > 32;
}
