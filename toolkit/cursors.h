#pragma once

#include <Qt>

class QWidget;

// Pointer shapes as the window toolkit numbers them.
using TCursor = int;

inline constexpr TCursor crDefault = 0;
inline constexpr TCursor crArrow = -2;
inline constexpr TCursor crCross = -3;
inline constexpr TCursor crUpArrow = -10;
inline constexpr TCursor crHandPoint = -21;

// The Qt shape drawn for a cursor; crDefault and unknown values give the arrow.
Qt::CursorShape toCursorShape(TCursor cursor);

// Shows the cursor while the pointer is over the control.
void SetControlCursor(QWidget* control, TCursor cursor);
