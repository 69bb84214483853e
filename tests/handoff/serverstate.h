#pragma once

#include "behaviour.h"

#include <functional>
#include <string>

namespace recording {

// What the objects of one recording server share: how they behave, where their
// journal goes, and how many applications were created.
struct ServerState {
    Behaviour behaviour;
    // Takes one line of the journal, in UTF-8.
    std::function<void(const std::string&)> note;
    int applicationsCreated = 0;
};

} // namespace recording
