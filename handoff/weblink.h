#pragma once

#include <string>

// The maker's home page, without scheme; chosen when the program is built.
extern const char homepage[];

// Opens the address in the desktop's web browser, putting "http://" in front
// when it holds none. False when the shell could not open it, or when the
// completed address does not fit the 255 characters the shell is given.
// The shell call is owned by the application's window handle.
bool openurl(const std::string& address);
