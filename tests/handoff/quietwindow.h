/*
 * Stands in for the real window by keeping in memory the two things that can be read back, the
 * marker positions and the rubber band's bounds. Calls that would only draw, show text or sound do
 * nothing, and the remaining questions get fixed answers.
 */
#pragma once

#include "windowport.h"

#include <map>

// A window that shows nothing and confirms every question: enough for the
// measuring rules to fill and empty the table.
class QuietWindow : public measure::WindowPort {
public:
    // A slot used again starts from a fresh point, not from where its last marker stood.
    void createMarker(int slot, measure::Colour) override { markers_[slot] = {}; }
    void placeMarker(int slot, int left, int top) override { markers_[slot] = {left, top}; }
    // Throws std::out_of_range when the slot was neither created nor placed, or has been destroyed
    // since.
    measure::Point markerTopLeft(int slot) const override { return markers_.at(slot); }
    void hideMarker(int) override {}
    void destroyMarker(int slot) override { markers_.erase(slot); }
    void setRubberBandVisible(bool) override {}
    measure::Bounds rubberBandBounds() const override { return band_; }
    void setRubberBandBounds(const measure::Bounds& bounds) override { band_ = bounds; }
    void setCircleVisible(bool) override {}
    void placeCircle(int, int) override {}
    void setDeleteButtonVisible(bool) override {}
    void setDeleteButtonCaption(const std::string&) override {}
    void setStatusText(int, const std::string&) override {}
    void showCell(int, int, const std::string&) override {}
    void showRowCount(int) override {}
    void showTopRow(int) override {}
    void showSelectedRow(int) override {}
    measure::MessageResult messageBox(const std::string&, const std::string&,
                                      measure::MessageButtons) override {
        // Every box is answered at once with Ok, whatever buttons it offers.
        return measure::MessageResult::Ok;
    }
    void beep(int, int) override {}
    int scrollH() const override { return 0; }
    int scrollV() const override { return 0; }
    measure::Colour markColour() const override { return 0xFFFF00; }

private:
    std::map<int, measure::Point> markers_;
    measure::Bounds band_;
};
