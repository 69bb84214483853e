/*
 * Replays mouse and grid gestures on plain containers and records the rows, markers, labels and
 * messages that should result. A press and the release after it share pending_ and pressPoint; a
 * completed drag adds one marker and one row, tied together by a slot number. Deletion erases the
 * row but only changes the marker's state, so a slot keeps naming the same measurement after row
 * numbers shift. Both ways of deleting go through removeRow, which keeps the selection and the
 * count label in step.
 */
#include "referencemodel.h"

#include "usernumber.h"

#include <cmath>
#include <cstdio>

namespace measure::test {

void ReferenceModel::press(MouseButton button, int x, int y) {
    bandVisible = true;
    pressPoint = {x, y};
    pending_ = button;
}

void ReferenceModel::move(bool leftHeld, int x, int y, int h, int v) {
    status0 = "x: " + std::to_string(x) + "  y: " + std::to_string(y);
    if (leftHeld) {
        // h and v shift the origin but not the size, and a drag to the left or upwards gives a
        // negative size: a press at (100, 80) and a move to (97, 84) with h = 10 and v = 0 give
        // {90, 80, -3, 4}.
        band = {pressPoint.x - h, pressPoint.y - v, x - pressPoint.x, y - pressPoint.y};
    }
}

void ReferenceModel::release(MouseButton button, int x, int y) {
    const std::optional<MouseButton> pressed = pending_;
    pending_.reset();
    if (button == MouseButton::Right) {
        for (const Row& row : rows) {
            if (std::abs(row.x - x) <= 1 && std::abs(row.y - y) <= 1) {
                messages.push_back({"suppression?", "", MessageButtons::Ok});
                ++coverage.notices;
            }
        }
        return;
    }
    // An empty optional differs from every button, so a release whose press was cancelled by
    // pressMarker measures nothing.
    if (pressed != button || (x == pressPoint.x && y == pressPoint.y)) {
        return;
    }
    // markers never shrinks, so deleted measurements still count towards the limit.
    if (markers.size() == markerCapacity) {
        bandVisible = false;
        ++coverage.refusedAtLimit;
        messages.push_back(
            {"Nombre maximal de mesures atteint (" + std::to_string(markerCapacity) + ").",
             "Scopelune", MessageButtons::Ok});
        return;
    }
    const double dx = x - pressPoint.x;
    const double dy = y - pressPoint.y;
    char dia[32];
    std::snprintf(dia, sizeof dia, "%.1f", std::sqrt(dx * dx + dy * dy));
    const std::string diameter = inUserFormat(dia); // printed in the C locale
    markers.push_back(Marker::Shown);
    markerImageTopLeft.push_back({x - 1, y - 1});
    const int slot = static_cast<int>(markers.size());
    rows.push_back({x,
                    y,
                    diameter,
                    slot,
                    {std::to_string(x), std::to_string(y), diameter, std::to_string(slot)}});
    if (rows.size() >= 8) {
        topRow = static_cast<int>(rows.size()) - 7;
    }
    bandVisible = false;
    band.width = 0;
    band.height = 0;
    countChanged();
}

void ReferenceModel::select(int row, int h, int v) {
    if (row < 1 || row >= rowCount()) {
        return;
    }
    selectedRow = row;
    // A row without a measurement becomes current but leaves the button naming the earlier slot.
    if (row > static_cast<int>(rows.size())) {
        return;
    }
    const Row& chosen = rows[row - 1];
    selectedPoint = {chosen.x, chosen.y};
    namedSlot_ = chosen.slot;
    buttonVisible = true;
    circleVisible = true;
    circle = {chosen.x - h - 5, chosen.y - v - 5};
    caption = "Supprimer ce point?: x=" + std::to_string(chosen.x);
}

void ReferenceModel::deleteButton() {
    circleVisible = false;
    buttonVisible = false;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].slot == namedSlot_) {
            removeRow(i);
            markers[namedSlot_ - 1] = Marker::Destroyed;
            ++coverage.byButton;
            return;
        }
    }
}

void ReferenceModel::pressMarker(int slot, bool ok, int h, int v) {
    // Cleared before the slot is checked, so even a press on a marker that is no longer shown
    // cancels the pending drag.
    pending_.reset();
    if (slot < 1 || slot > static_cast<int>(markers.size()) || markers[slot - 1] != Marker::Shown) {
        return;
    }
    ++beeps;
    circleVisible = true;
    const Point corner = markerImageTopLeft[slot - 1];
    circle = {corner.x - h - 3, corner.y - v - 3};
    messages.push_back(
        {"Voulez-vous supprimer cette mesure?...", "suppression", MessageButtons::OkCancel});
    if (!ok) {
        ++coverage.cancelled;
        return;
    }
    circleVisible = false;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].slot == slot) {
            removeRow(i);
            break;
        }
    }
    markers[slot - 1] = Marker::Hidden;
    ++coverage.byMarker;
}

void ReferenceModel::removeRow(std::size_t index) {
    rows.erase(rows.begin() + static_cast<std::ptrdiff_t>(index));
    ++deletions;
    // deletions has just lowered rowCount(), so a selection on the last row moves up by one: from
    // 19 to 18 when the count falls from 20 to 19.
    if (selectedRow >= rowCount() && rowCount() > 1) {
        selectedRow = rowCount() - 1;
    }
    countChanged();
}

void ReferenceModel::countChanged() {
    const std::size_t n = rows.size();
    status2 = std::to_string(n) + (n > 1 ? " crat\u00e8res" : " crat\u00e8re");
}

} // namespace measure::test
