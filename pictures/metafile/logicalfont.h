#pragma once

#include "pictures/fonts/systemfonts.h"

#include <QFont>

namespace pictures {

// The font text of a logical font is drawn in at the height in pixels: the
// family the system maps it to, and the kind of face its pitch and family
// ask for where Qt must fall back on another.
QFont logicalFont(const LogicalFace& font, int pixelHeight);

} // namespace pictures
