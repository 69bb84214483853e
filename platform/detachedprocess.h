#pragma once

#include <string>
#include <vector>

// Starts a program found on PATH with the given arguments, directly (no shell),
// and returns at once: the program runs on by itself and is never waited for,
// and no zombie is left behind. Gives 0 when the program was started, otherwise
// the errno of the failure (ENOENT when it is nowhere on PATH, EACCES when it is
// there but cannot be executed...).
int startDetached(const std::string& program, const std::vector<std::string>& arguments);
