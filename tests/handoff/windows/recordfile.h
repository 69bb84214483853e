#pragma once

// The record file of the recording server: the journal, one line of UTF-8 a
// line, written by the server as each line comes and read by the tests.

#include <string>
#include <vector>

namespace recording {

// Creates the file, or empties it.
bool createEmptyRecord(const std::wstring& path);
// Adds a line to the record, if the record exists: a record that its test has
// removed takes nothing more.
void appendToRecord(const std::wstring& path, const std::string& line);
std::vector<std::string> readRecord(const std::wstring& path);

} // namespace recording
