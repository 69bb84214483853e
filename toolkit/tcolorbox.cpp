#include "tcolorbox.h"

#include "colorlistdelegate.h"
#include "colorlistmodel.h"
#include "errorreport.h"

TColorBox::TColorBox(QWidget* parent) : QComboBox(parent) {
    setModel(new ColorListModel(this));
    setItemDelegate(new ColorListDelegate(this));
    setIconSize({ColorListModel::swatchSize, ColorListModel::swatchSize});
    // All 50 entries at once, as the list has no room to grow.
    setMaxVisibleItems(count());
    SetSelected(clYellow);
    connect(this, &QComboBox::currentIndexChanged, this, &TColorBox::selectionChanged);
}

TColor TColorBox::Selected() const {
    return currentData().value<TColor>();
}

void TColorBox::SetSelected(TColor color) {
    const int index = findData(QVariant::fromValue(color));
    if (index < 0) {
        return;
    }
    settingSelection_ = true;
    setCurrentIndex(index);
    settingSelection_ = false;
}

void TColorBox::selectionChanged() {
    if (settingSelection_) {
        return;
    }
    runHandler([this] {
        if (OnChange) {
            OnChange(this);
        }
    });
}
