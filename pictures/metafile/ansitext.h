#pragma once

#include <QString>

namespace pictures::metafile {

// Text in the Windows code page of a font's character set (LOGFONT's
// lfCharSet); the "ANSI" page 1252 for the Western sets and any set that
// cannot be decoded here.
QString decodeAnsi(const char* data, qsizetype size, int charset = 0);

} // namespace pictures::metafile
