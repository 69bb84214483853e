#pragma once

// The fonts the program draws its texts with (its window, metafile text),
// set up the same way in the program and in the tools that draw as it does.

#include <QString>

namespace pictures {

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

// A font as a metafile asks for it: LOGFONT's face name, pitch and family
// (lfPitchAndFamily) and character set.
struct LogicalFace {
    QString face;
    int pitchAndFamily = 0;
    int charset = 0;
};

// The family the text of that font is drawn in at that height in pixels, as
// the system's font mapper chooses it. On Windows: the face GDI maps the font
// to (the system's substitutes, a face of the asked pitch and family where
// the named one is missing), and where that is a bitmap face without the
// height asked, its outline twin ("MS Sans Serif" -> "Microsoft Sans Serif")
// or the outline face GDI maps the pitch and family to; elsewhere the face
// named, which fontconfig maps likewise.
QString drawingFamily(const LogicalFace& font, int pixelHeight);

} // namespace pictures
