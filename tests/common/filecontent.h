#pragma once

#include <filesystem>
#include <string>

// What the file holds, empty where it cannot be read. Read with stdio: the files
// of a process (under /proc) vanish with it, and a stream's buffer throws when a
// read fails.
std::string fileContent(const std::filesystem::path& file);
