/*
 * Carries out on the window's controls what the measuring rules ask for, and answers their
 * questions about marker positions, scrolling and the chosen colour. Markers are kept in an array
 * indexed by slot: createMarker fills an entry, destroyMarker empties it, and placing, hiding or
 * locating a marker looks it up through marker(), so an unknown slot is passed over. slotOf goes
 * the other way, from a pressed object to its slot.
 */
#include "formwindowport.h"

#include "messagebox.h"
#include "tbutton.h"
#include "tcolorbox.h"
#include "tscrollbox.h"
#include "tshape.h"
#include "tstatusbar.h"
#include "tstringgrid.h"
#include "windows_seam.h"

#include <QString>

#include <algorithm>

namespace {
// The length is passed along, so a zero byte inside the text does not cut it short.
QString fromUtf8(const std::string& text) {
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}
} // namespace

FormWindowPort::FormWindowPort(const Controls& controls, TMouseEvent markerPressed)
    : controls_(controls), markerPressed_(std::move(markerPressed)) {}

// The range is tested before the array is indexed: slot 0 or 201 gives null, as does a slot whose
// marker was never made or is destroyed.
TShape* FormWindowPort::marker(int slot) const {
    return slot >= 1 && slot <= measure::markerCapacity ? markers_[std::size_t(slot)] : nullptr;
}

int FormWindowPort::slotOf(const TObject* marker) const {
    if (!marker) {
        return 0;
    }
    // Null had to be ruled out first, because it would match the first unfilled entry: with
    // markers in slots 1 and 2 it would be found at 3. Counting from begin(), not from where the
    // search starts, makes the distance the slot number.
    const auto found = std::find(markers_.begin() + 1, markers_.end(), marker);
    return found == markers_.end() ? 0 : int(found - markers_.begin());
}

void FormWindowPort::createMarker(int slot, measure::Colour colour) {
    // An occupied slot is left alone, since overwriting its pointer would leave the earlier marker
    // on the view with no way to reach it.
    if (slot < 1 || slot > measure::markerCapacity || markers_[std::size_t(slot)]) {
        return;
    }
    // A child of the view made last, so it lies above the overlays and the
    // earlier markers; the window destroys it with the view.
    auto* shape = new TShape(controls_.box);
    shape->SetShape(stCircle);
    shape->SetBrushColor(colour);
    // The rules place the corner one pixel left of and above the point, so for a point at 380 the
    // marker covers 379 to 381 and is centred on it.
    shape->SetBounds(0, 0, 3, 3);
    shape->SetPenColor(colour);
    // Qt keeps a child hidden when it is added to a parent already on screen, until it is shown.
    shape->show();
    shape->OnMouseDown = markerPressed_;
    markers_[std::size_t(slot)] = shape;
}

void FormWindowPort::placeMarker(int slot, int left, int top) {
    if (TShape* shape = marker(slot)) {
        shape->SetLeft(left);
        shape->SetTop(top);
    }
}

measure::Point FormWindowPort::markerTopLeft(int slot) const {
    const TShape* shape = marker(slot);
    return shape ? measure::Point{shape->Left(), shape->Top()} : measure::Point{};
}

void FormWindowPort::hideMarker(int slot) {
    if (TShape* shape = marker(slot)) {
        shape->hide();
    }
}

void FormWindowPort::destroyMarker(int slot) {
    if (TShape* shape = marker(slot)) {
        // The entry is emptied before the delete, so that no lookup can return a pointer to a
        // marker being destroyed.
        markers_[std::size_t(slot)] = nullptr;
        delete shape;
    }
}

void FormWindowPort::setRubberBandVisible(bool visible) {
    controls_.rectsel->setVisible(visible);
}

measure::Bounds FormWindowPort::rubberBandBounds() const {
    const TShape& band = *controls_.rectsel;
    return {band.Left(), band.Top(), band.Width(), band.Height()};
}

void FormWindowPort::setRubberBandBounds(const measure::Bounds& bounds) {
    controls_.rectsel->SetBounds(bounds.left, bounds.top, bounds.width, bounds.height);
}

void FormWindowPort::setCircleVisible(bool visible) {
    controls_.cercle->setVisible(visible);
}

void FormWindowPort::placeCircle(int left, int top) {
    controls_.cercle->SetLeft(left);
    controls_.cercle->SetTop(top);
}

void FormWindowPort::setDeleteButtonVisible(bool visible) {
    controls_.comsupp->setVisible(visible);
}

void FormWindowPort::setDeleteButtonCaption(const std::string& caption) {
    controls_.comsupp->SetCaption(fromUtf8(caption));
}

void FormWindowPort::setStatusText(int panel, const std::string& text) {
    controls_.bar->SetPanelText(panel, fromUtf8(text));
}

void FormWindowPort::showCell(int column, int row, const std::string& text) {
    controls_.gril->SetCells(column, row, fromUtf8(text));
}

void FormWindowPort::showRowCount(int rowCount) {
    controls_.gril->SetRowCount(rowCount);
}

void FormWindowPort::showTopRow(int row) {
    controls_.gril->SetTopRow(row);
}

void FormWindowPort::showSelectedRow(int row) {
    controls_.gril->SetRow(row);
}

measure::MessageResult FormWindowPort::messageBox(const std::string& text,
                                                  const std::string& caption,
                                                  measure::MessageButtons buttons) {
    const MessageResult result =
        showMessageBox({fromUtf8(text), fromUtf8(caption),
                        buttons == measure::MessageButtons::OkCancel ? MessageButtons::OkCancel
                                                                     : MessageButtons::Ok,
                        MessageIcon::None});
    // Any answer but Ok counts as Cancel, so markdown deletes only after an explicit Ok.
    return result == MessageResult::Ok ? measure::MessageResult::Ok
                                       : measure::MessageResult::Cancel;
}

void FormWindowPort::beep(int frequencyHz, int durationMs) {
    Beep(DWORD(frequencyHz), DWORD(durationMs));
}

// The rules subtract this from picture coordinates to place overlays in the view: x 500 with the
// view scrolled by 120 lands at 380.
int FormWindowPort::scrollH() const {
    return controls_.box->HorzScrollBarPosition();
}

int FormWindowPort::scrollV() const {
    return controls_.box->VertScrollBarPosition();
}

measure::Colour FormWindowPort::markColour() const {
    return controls_.colbox->Selected();
}
