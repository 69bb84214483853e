#pragma once

#include <com/sun/star/uno/XComponentContext.hpp>

namespace spreadsheet {

// This process's own UNO environment, made once from the office's bootstrap
// settings: enough to open bridges to office processes.
css::uno::Reference<css::uno::XComponentContext> localUnoContext();

} // namespace spreadsheet
