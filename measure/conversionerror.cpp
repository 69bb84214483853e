/*
 * The message quotes the rejected text, even an empty one.
 */
#include "conversionerror.h"

namespace measure {

ConversionError::ConversionError(const std::string& text)
    : std::runtime_error("'" + text + "' n'est pas une valeur enti\u00e8re correcte") {}

} // namespace measure
