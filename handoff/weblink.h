#pragma once

#include <cstddef>
#include <string>

// The maker's home page, without scheme; chosen when the program is built.
extern const char homepage[];

// The longest address, "http://" included, that the shell is given.
inline constexpr std::size_t longestAddress = 255;

// Opens the address in the desktop's web browser, putting "http://" in front
// when it holds none. False when the shell could not open it, or when the
// completed address is longer than longestAddress.
// The shell call is owned by the application's window handle.
bool openurl(const std::string& address);
