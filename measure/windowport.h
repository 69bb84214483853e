#pragma once

#include <cstdint>
#include <string>

namespace measure {

// A colour as the window knows it. The rules never look inside; they hand the
// value read from the colour chooser back to the window when a marker is made.
using Colour = std::uint32_t;

enum class MouseButton { Left, Right, Middle };
enum class MessageButtons { Ok, OkCancel };
enum class MessageResult { Ok, Cancel };

// Left, top, width and height of an overlay, in view coordinates. Width and
// height are signed: a drag up or to the left gives negative values.
struct Bounds {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    friend bool operator==(const Bounds&, const Bounds&) = default;
};

struct Point {
    int x = 0;
    int y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

// Everything the measuring rules need from the main window. Positions given to
// and read from it are view coordinates (image coordinate minus scroll position).
class WindowPort {
public:
    virtual ~WindowPort() = default;

    // Markers are addressed by their registry slot, 1 to markerCapacity. A new marker is a
    // shown 3 x 3 solid dot in the given colour at the view origin, above every
    // earlier overlay; a press on it reaches the rules as markdown(slot).
    virtual void createMarker(int slot, Colour colour) = 0;
    virtual void placeMarker(int slot, int left, int top) = 0;
    virtual Point markerTopLeft(int slot) const = 0;
    virtual void hideMarker(int slot) = 0;
    virtual void destroyMarker(int slot) = 0;

    // The rubber band rectsel.
    virtual void setRubberBandVisible(bool visible) = 0;
    virtual Bounds rubberBandBounds() const = 0;
    virtual void setRubberBandBounds(const Bounds& bounds) = 0;

    // The selection circle cercle.
    virtual void setCircleVisible(bool visible) = 0;
    virtual void placeCircle(int left, int top) = 0;

    // The delete button comsupp.
    virtual void setDeleteButtonVisible(bool visible) = 0;
    virtual void setDeleteButtonCaption(const std::string& caption) = 0;

    // Status panels 0, 1 and 2.
    virtual void setStatusText(int panel, const std::string& text) = 0;

    // The displayed table gril: the rules keep the cells and tell the window what
    // to show. Cells in rows at or beyond the row count are kept but not shown.
    virtual void showCell(int column, int row, const std::string& text) = 0;
    virtual void showRowCount(int rowCount) = 0;
    virtual void showTopRow(int row) = 0;
    virtual void showSelectedRow(int row) = 0;

    // A modal message box without icon; returns the button that closed it
    // (closing the box any other way counts as Cancel).
    virtual MessageResult messageBox(const std::string& text, const std::string& caption,
                                     MessageButtons buttons) = 0;
    // Returns when the tone has ended.
    virtual void beep(int frequencyHz, int durationMs) = 0;

    // Scroll positions of the view, 0 while that scroll bar is hidden.
    virtual int scrollH() const = 0;
    virtual int scrollV() const = 0;

    // The colour selected in the colour chooser now.
    virtual Colour markColour() const = 0;
};

} // namespace measure
