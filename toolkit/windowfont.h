#pragma once

#include <QFont>

// The font of the window and of every control but the status bar: the face the
// layout was made for, or the closest this system has, 11 pixels high.
QFont windowFont();
