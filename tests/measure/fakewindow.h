#pragma once

// A window that remembers what the rules showed on it and answers the message
// boxes from a script, so that tests can look at both sides of the WindowPort.

#include "windowport.h"

#include <array>
#include <deque>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace measure::test {

struct FakeMarker {
    Colour colour = 0;
    // Where the marker stands on the picture: its view position plus the scroll
    // position when it was placed, so that it moves with the picture.
    Point imageTopLeft;
    bool placed = false;
    bool shown = true;
    bool destroyed = false;
};

struct ShownMessage {
    std::string text;
    std::string caption;
    MessageButtons buttons;
    friend bool operator==(const ShownMessage&, const ShownMessage&) = default;
};

class FakeWindow : public WindowPort {
public:
    void createMarker(int slot, Colour colour) override;
    void placeMarker(int slot, int left, int top) override;
    Point markerTopLeft(int slot) const override;
    void hideMarker(int slot) override;
    void destroyMarker(int slot) override;

    void setRubberBandVisible(bool visible) override { rubberBandVisible = visible; }
    Bounds rubberBandBounds() const override { return rubberBand; }
    void setRubberBandBounds(const Bounds& bounds) override { rubberBand = bounds; }

    void setCircleVisible(bool visible) override { circleVisible = visible; }
    void placeCircle(int left, int top) override { circle = {left, top}; }

    void setDeleteButtonVisible(bool visible) override { deleteButtonVisible = visible; }
    void setDeleteButtonCaption(const std::string& caption) override {
        deleteButtonCaption = caption;
    }

    void setStatusText(int panel, const std::string& text) override;

    void showCell(int column, int row, const std::string& text) override;
    void showRowCount(int rowCount) override { shownRowCount = rowCount; }
    void showTopRow(int row) override { shownTopRow = row; }
    void showSelectedRow(int row) override { shownSelectedRow = row; }

    // Answers with the next scripted answer, OK when the script is used up.
    MessageResult messageBox(const std::string& text, const std::string& caption,
                             MessageButtons buttons) override;
    void beep(int frequencyHz, int durationMs) override {
        beeps.emplace_back(frequencyHz, durationMs);
    }

    int scrollH() const override { return h; }
    int scrollV() const override { return v; }
    Colour markColour() const override { return colour; }

    // The text the window shows in a cell; empty where nothing was shown.
    const std::string& shownCell(int column, int row) const;
    const FakeMarker& marker(int slot) const { return markers.at(slot); }

    std::map<int, FakeMarker> markers;
    int markersCreated = 0;
    bool rubberBandVisible = false;
    Bounds rubberBand{579, 489, 26, 7}; // as the window's layout places it
    bool circleVisible = false;
    Point circle{625, 371};
    bool deleteButtonVisible = false;
    std::string deleteButtonCaption = "comsupp";
    std::string status[3];
    std::vector<std::array<std::string, 4>> cells; // by row, then column
    int shownRowCount = 0;                         // until the rules set theirs
    int shownTopRow = 1;
    int shownSelectedRow = 1;
    std::deque<MessageResult> answers;
    std::vector<ShownMessage> messages;
    std::vector<std::pair<int, int>> beeps;
    int h = 0;
    int v = 0;
    Colour colour = 0xffff00;
};

} // namespace measure::test
