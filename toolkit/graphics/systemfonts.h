#pragma once

// The fonts the program draws its texts with (its window, metafile text),
// set up the same way in the program and in the tools that draw as it does.

namespace graphics {

// For programs that draw without showing a window, before their application
// exists: the platform whose fonts are the program's. On Windows that is the
// Windows platform, whose font database is the system's and which needs no
// display (Qt's offscreen platform there knows only the fonts of Qt's own
// folder, and draws every letter as an empty box); elsewhere the offscreen
// platform, with fontconfig's fonts. A platform named in QT_QPA_PLATFORM stays.
void chooseDrawingPlatform();

// Once the application exists: the faces the program falls back on, made
// available to this process alone where the system keeps them outside its
// font list. Nothing is installed.
void addStandInFonts();

} // namespace graphics
