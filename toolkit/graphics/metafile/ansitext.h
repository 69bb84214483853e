#pragma once

#include <QString>

namespace graphics::metafile {

// Text in the Windows "ANSI" code page (1252) that most metafiles are
// written in.
QString decodeAnsi(const char* data, qsizetype size);

} // namespace graphics::metafile
