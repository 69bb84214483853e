#pragma once

#include "bytereader.h"
#include "gdiobjects.h"

namespace pictures::metafile {

// The objects of enhanced metafile records, each read from the start of its
// logical structure.
Pen readEmfLogPen(ByteReader& in);
// EMR_EXTCREATEPEN's record, from the start of the record.
Pen readEmfExtPen(ByteReader record);
Brush readEmfLogBrush(ByteReader& in);
Font readEmfLogFont(ByteReader& in);
// What SelectObject selects for a handle with its high bit set.
GdiObject emfStockObject(quint32 index);

} // namespace pictures::metafile
