#pragma once

#include <QColor>
#include <QImage>
#include <QRegion>
#include <QString>

#include <variant>
#include <vector>

namespace pictures::metafile {

// The drawing objects a metafile creates, as the device context holds them.
// Sizes are in logical units.

struct Pen {
    enum Style {
        Solid = 0,
        Dash = 1,
        Dot = 2,
        DashDot = 3,
        DashDotDot = 4,
        Null = 5,
        InsideFrame = 6
    };
    int style = Solid;
    double width = 0; // 0: one device pixel whatever the mapping
    QColor color = Qt::black;
    int endCap = 0; // PS_ENDCAP_ROUND
    int join = 0;   // PS_JOIN_ROUND
};

struct Brush {
    enum Style { Solid = 0, Null = 1, Hatched = 2, Pattern = 3 };
    int style = Solid;
    QColor color = Qt::white;
    int hatch = 0;
    QImage pattern;
    // A two-colour pattern drawn in the text colour (0 bits) and the
    // background colour (1 bits) of the moment it paints.
    bool monochrome = false;
};

struct Font {
    int height = 0;     // < 0: character height, > 0: cell height, 0: default
    int escapement = 0; // tenths of a degree
    int weight = 400;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    int charset = 0;
    int pitchAndFamily = 0; // LOGFONT's: the kind of face to take where the named one is missing
    QString face;
};

// Only the rectangles of a region are kept, as the file gives them, in
// logical units.
struct Region {
    std::vector<QRect> rects;
};

struct Palette {};

using GdiObject = std::variant<std::monostate, Pen, Brush, Font, Region, Palette>;

} // namespace pictures::metafile

namespace pictures::metafile {

// A COLORREF: 0x00BBGGRR. Palette-relative forms are taken at their RGB value.
inline QColor fromColorRef(quint32 value) {
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

} // namespace pictures::metafile
