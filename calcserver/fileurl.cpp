#include "fileurl.h"

#include <cctype>
#include <cstring>

namespace spreadsheet {

std::string fileUrl(const std::string& path) {
    static const char hex[] = "0123456789ABCDEF";
    std::string url = "file://";
    for (unsigned char c : path) {
        if (std::isalnum(c) || std::strchr("/-._~", c)) {
            url += static_cast<char>(c);
        } else {
            url += '%';
            // The high half comes first: a space, 0x20, gives "2" and then "0".
            url += hex[c >> 4];
            url += hex[c & 15];
        }
    }
    return url;
}

} // namespace spreadsheet
