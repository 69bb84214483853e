#include "tcolorbox.h"

#include "colorlistdelegate.h"
#include "colorlistmodel.h"
#include "errorreport.h"

#include <QAbstractItemView>
#include <QKeyEvent>
#include <QScreen>
#include <QStyleOptionComboBox>

#include <algorithm>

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

int TColorBox::DropDownCount() const {
    if (dropped_) {
        // The list keeps the size it last dropped with.
        return std::max(1, view()->viewport()->height() / ColorListModel::rowHeight);
    }
    // Not dropped yet: the entries the screen has room for, within the limit of
    // a style that keeps to it.
    QStyleOptionComboBox option;
    initStyleOption(&option);
    int entries = count();
    if (!style()->styleHint(QStyle::SH_ComboBox_Popup, &option, this)) {
        entries = std::min(entries, maxVisibleItems());
    }
    const int frame = 2 * style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, this);
    entries = std::min(entries, (screen()->availableGeometry().height() - frame) /
                                    ColorListModel::rowHeight);
    return std::max(entries, 1);
}

void TColorBox::showPopup() {
    QComboBox::showPopup();
    dropped_ = true;
}

void TColorBox::keyPressEvent(QKeyEvent* event) {
    // Qt moves one entry for these keys; a list box moves by the page it shows.
    const bool pageUp = event->key() == Qt::Key_PageUp;
    if ((pageUp || event->key() == Qt::Key_PageDown) && event->modifiers() == Qt::NoModifier) {
        const int step = pageUp ? -DropDownCount() : DropDownCount();
        setCurrentIndex(std::clamp(currentIndex() + step, 0, count() - 1));
        return;
    }
    QComboBox::keyPressEvent(event);
}
