#pragma once

#include "events.h"
#include "measurementlimits.h"
#include "windowport.h"

#include <array>

class TButton;
class TColorBox;
class TScrollBox;
class TShape;
class TStatusBar;
class TStringGrid;

// The measuring rules' view of the main window, over its controls. It makes
// the markers (children of the view, one per registry slot) and hands a press
// on any of them to the window's marker handler.
class FormWindowPort : public measure::WindowPort {
public:
    struct Controls {
        TScrollBox* box;
        TShape* rectsel;
        TShape* cercle;
        TButton* comsupp;
        TStatusBar* bar;
        TStringGrid* gril;
        TColorBox* colbox;
    };

    FormWindowPort(const Controls& controls, TMouseEvent markerPressed);

    // The slot of a marker made here, or 0 for any other object.
    int slotOf(const TObject* marker) const;

    void createMarker(int slot, measure::Colour colour) override;
    void placeMarker(int slot, int left, int top) override;
    measure::Point markerTopLeft(int slot) const override;
    void hideMarker(int slot) override;
    void destroyMarker(int slot) override;

    void setRubberBandVisible(bool visible) override;
    measure::Bounds rubberBandBounds() const override;
    void setRubberBandBounds(const measure::Bounds& bounds) override;

    void setCircleVisible(bool visible) override;
    void placeCircle(int left, int top) override;

    void setDeleteButtonVisible(bool visible) override;
    void setDeleteButtonCaption(const std::string& caption) override;

    void setStatusText(int panel, const std::string& text) override;

    void showCell(int column, int row, const std::string& text) override;
    void showRowCount(int rowCount) override;
    void showTopRow(int row) override;
    void showSelectedRow(int row) override;

    measure::MessageResult messageBox(const std::string& text, const std::string& caption,
                                      measure::MessageButtons buttons) override;
    void beep(int frequencyHz, int durationMs) override;

    int scrollH() const override;
    int scrollV() const override;

    measure::Colour markColour() const override;

private:
    TShape* marker(int slot) const;

    Controls controls_;
    TMouseEvent markerPressed_;
    // One for each slot of the registry; slot 0 stays empty, as there.
    std::array<TShape*, measure::markerCapacity + 1> markers_{};
};
