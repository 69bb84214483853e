#include "templatemanifest.h"

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace spreadsheet {
namespace {

const char* const manifestName = "scopelune-manifest";

// FNV-1a, 64 bits: no defence against a forger, which the user's own cache
// needs none against, but any accidental change shows.
std::uint64_t hashOf(const std::string& bytes, std::uint64_t hash = 14695981039346656037ull) {
    for (const char c : bytes) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ull;
    }
    return hash;
}

bool contentOf(const fs::path& file, std::string& content) {
    std::FILE* in = std::fopen(file.c_str(), "rb");
    if (!in)
        return false;
    content.clear();
    char buffer[65536];
    std::size_t count;
    while ((count = std::fread(buffer, 1, sizeof buffer, in)) > 0)
        content.append(buffer, count);
    const bool read = !std::ferror(in);
    std::fclose(in);
    return read;
}

// Whether the path is a folder itself, not a link to one.
bool isFolder(const fs::path& path) {
    std::error_code error;
    return fs::is_directory(fs::symlink_status(path, error));
}

// One line for each file and link below the folder, in the order of their
// names: its kind, permissions, size, hash and name. Empty when something
// cannot be read.
std::string describe(const fs::path& folder) {
    std::map<std::string, std::string> lines; // by name
    std::error_code error;
    fs::recursive_directory_iterator entries(folder, error);
    if (error)
        return {};
    for (const fs::directory_entry& entry : entries) {
        const fs::path name = entry.path().lexically_relative(folder);
        if (name == manifestName)
            continue;
        std::string content;
        char kind;
        if (entry.is_symlink(error)) {
            kind = 'l';
            content = fs::read_symlink(entry.path(), error).string();
        } else if (entry.is_regular_file(error)) {
            kind = 'f';
            if (!contentOf(entry.path(), content))
                return {};
        } else if (entry.is_directory(error)) {
            kind = 'd';
        } else {
            return {};
        }
        if (error)
            return {};
        const fs::perms permissions = entry.symlink_status(error).permissions();
        std::ostringstream line;
        line << kind << ' ' << std::oct << static_cast<unsigned>(permissions) << std::dec << ' '
             << content.size() << ' ' << std::hex << hashOf(content) << ' ' << name.string()
             << '\n';
        lines[name.string()] = line.str();
    }
    std::string all;
    for (const auto& [name, line] : lines)
        all += line;
    return all;
}

} // namespace

bool writeManifest(const fs::path& folder) {
    if (!isFolder(folder))
        return false;
    const std::string description = describe(folder);
    if (description.empty())
        return false;
    std::ofstream out(folder / manifestName, std::ios::binary);
    out << description;
    out.close();
    return out.good();
}

bool matchesManifest(const fs::path& folder) {
    std::error_code error;
    if (!isFolder(folder) || !fs::is_regular_file(fs::symlink_status(folder / manifestName, error)))
        return false;
    std::string recorded;
    if (!contentOf(folder / manifestName, recorded) || recorded.empty())
        return false;
    return describe(folder) == recorded;
}

} // namespace spreadsheet
