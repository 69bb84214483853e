/*
 * Stands in for the real window on the other side of the rules. Calls are written into public
 * fields that tests read, message boxes take their answers from a script, and a call that breaks
 * the contract throws std::logic_error, which fails the test. Markers are stored by picture
 * position, so scrolling changes where they appear without a new placing.
 */
#include "fakewindow.h"

#include <stdexcept>

namespace measure::test {

namespace {

// The rules must never touch a marker the window no longer has.
FakeMarker& liveMarker(std::map<int, FakeMarker>& markers, int slot) {
    const auto found = markers.find(slot);
    // A destroyed marker stays in the map with its flag set: tests can still inspect it, and
    // createMarker refuses its slot.
    if (found == markers.end() || found->second.destroyed) {
        throw std::logic_error("marker " + std::to_string(slot) + " does not exist");
    }
    return found->second;
}

} // namespace

void FakeWindow::createMarker(int slot, Colour markColour) {
    if (markers.count(slot) != 0) {
        throw std::logic_error("marker slot " + std::to_string(slot) + " used twice");
    }
    markers[slot].colour = markColour;
    ++markersCreated;
}

void FakeWindow::placeMarker(int slot, int left, int top) {
    FakeMarker& marker = liveMarker(markers, slot);
    // Placed at x = 14 in the view with a horizontal scroll of 5, the marker stands at 19 on the
    // picture.
    marker.imageTopLeft = {left + h, top + v};
    marker.placed = true;
}

Point FakeWindow::markerTopLeft(int slot) const {
    const FakeMarker& marker = markers.at(slot);
    return {marker.imageTopLeft.x - h, marker.imageTopLeft.y - v};
}

void FakeWindow::hideMarker(int slot) {
    liveMarker(markers, slot).shown = false;
}

void FakeWindow::destroyMarker(int slot) {
    liveMarker(markers, slot).destroyed = true;
}

void FakeWindow::setStatusText(int panel, const std::string& text) {
    status[panel] = text;
}

void FakeWindow::showCell(int column, int row, const std::string& text) {
    if (row >= shownRowCount) {
        throw std::logic_error("cell shown in row " + std::to_string(row) +
                               " beyond the displayed rows");
    }
    // Grows up to the row written, so the size tells the highest row shown so far.
    if (row >= static_cast<int>(cells.size())) {
        cells.resize(row + 1);
    }
    // at() throws for a column outside the four of a row.
    cells[row].at(column) = text;
}

MessageResult FakeWindow::messageBox(const std::string& text, const std::string& caption,
                                     MessageButtons buttons) {
    messages.push_back({text, caption, buttons});
    if (answers.empty()) {
        return MessageResult::Ok;
    }
    const MessageResult answer = answers.front();
    answers.pop_front();
    return answer;
}

const std::string& FakeWindow::shownCell(int column, int row) const {
    // Static because a reference is returned, and the empty text has to outlive the call.
    static const std::string never;
    return row < static_cast<int>(cells.size()) ? cells[row].at(column) : never;
}

} // namespace measure::test
