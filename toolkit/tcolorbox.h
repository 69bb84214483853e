#pragma once

#include "events.h"
#include "tcolor.h"

#include <QComboBox>

// The colour drop-down: the 50 named colours, each drawn as a swatch followed by
// its identifier, "clYellow" selected at start. OnChange runs on every change
// of the selection by the user (a pick in the list, a key step on the closed
// box), never when the program sets the selection. PageUp and PageDown on the
// closed box move by the number of entries the dropped-down list shows.
class TColorBox : public QComboBox {
public:
    explicit TColorBox(QWidget* parent = nullptr);

    TColor Selected() const;
    // Selects the entry of that colour; a colour that has none leaves the
    // selection as it is. OnChange does not run.
    void SetSelected(TColor color);

    // The number of entries the dropped-down list shows at once.
    int DropDownCount() const;

    void showPopup() override;

    TNotifyEvent OnChange;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void selectionChanged();

    bool settingSelection_ = false;
    bool dropped_ = false;
};
