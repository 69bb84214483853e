/*
 * Appends blocks of up to 4096 bytes until fread gives none, so it never relies on the file's
 * reported size.
 */
#include "filecontent.h"

#include <cstdio>

std::string fileContent(const std::filesystem::path& file) {
    std::string content;
    if (std::FILE* in = std::fopen(file.string().c_str(), "rb")) {
        char buffer[4096];
        std::size_t count;
        while ((count = std::fread(buffer, 1, sizeof buffer, in)) > 0)
            content.append(buffer, count);
        std::fclose(in);
    }
    return content;
}
