#pragma once

#include <com/sun/star/uno/XComponentContext.hpp>

#include <chrono>
#include <functional>
#include <string>

namespace spreadsheet {

// Connects to the UNO pipe an office accepts on, trying again until it answers,
// `alive` says it has ended, or the time is up. Throws std::runtime_error with a
// French message when it does not answer.
css::uno::Reference<css::uno::XComponentContext>
connectToOffice(const std::string& pipeName, const std::function<bool()>& alive,
                std::chrono::seconds timeout = std::chrono::seconds(60));

} // namespace spreadsheet
