#pragma once

// What a test tells the recording server through the environment of its
// process: where the record goes and how the server behaves. The server reads
// them when it creates its first application for that record.

#include "behaviour.h"

#include <string>

namespace recording {

void publishSettings(const std::wstring& record, const Behaviour& behaviour);
// Empty when no record was asked for.
std::wstring recordFromEnvironment();
Behaviour behaviourFromEnvironment();

} // namespace recording
