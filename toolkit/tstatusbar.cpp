/*
 * Paints a row of sunken text panels over Qt's status bar. The panels are plain records in a list,
 * not child widgets; panelRect works out their places afresh from the stored widths, both for
 * painting and for repainting a single panel. Setters ignore an index outside the list.
 */
#include "tstatusbar.h"

#include <QApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QStyle>

#include <algorithm>

namespace {
constexpr int barHeight = 19;
// Room between a panel's edge and its text, inside the panel's sunken frame.
constexpr int textMargin = 2;
} // namespace

TStatusBar::TStatusBar(QWidget* parent) : QStatusBar(parent) {
    setFixedHeight(barHeight);
    setSizeGripEnabled(true);
    // The bar keeps the desktop's status-bar font, whatever font the window sets.
    setFont(QApplication::font("QStatusBar"));
}

void TStatusBar::AddPanel(int width) {
    panels_.append(Panel{width, {}});
    // The whole bar is repainted because the panel that was last until now shrinks to its own
    // width.
    update();
}

QString TStatusBar::PanelText(int index) const {
    return panels_.value(index).text;
}

void TStatusBar::SetPanelText(int index, const QString& text) {
    if (index < 0 || index >= panels_.size()) {
        return;
    }
    panels_[index].text = text;
    update(panelRect(index));
}

// An index outside the list gives the width of a default Panel, 50, not 0.
int TStatusBar::PanelWidth(int index) const {
    return panels_.value(index).width;
}

void TStatusBar::SetPanelWidth(int index, int width) {
    if (index < 0 || index >= panels_.size()) {
        return;
    }
    panels_[index].width = width;
    update();
}

// Panels of 100 and 50 before a last one in a bar of 400 put the last at 150 with a width of 250.
// In a bar of 120 it gets width 0. A negative stored width counts as 0 here, though PanelWidth
// returns it as set.
QRect TStatusBar::panelRect(int index) const {
    if (index < 0 || index >= panels_.size()) {
        return {};
    }
    int left = 0;
    for (int i = 0; i < index; ++i) {
        left += std::max(panels_[i].width, 0);
    }
    const bool last = index == panels_.size() - 1;
    const int right = last ? width() : left + std::max(panels_[index].width, 0);
    return QRect(left, 0, std::max(right - left, 0), height());
}

void TStatusBar::paintEvent(QPaintEvent* event) {
    QStatusBar::paintEvent(event);
    QPainter painter(this);
    const QPalette& colours = palette();
    for (int i = 0; i < panels_.size(); ++i) {
        // Leaves 2 pixels free above and to the right, so a panel of 100 has a frame of 98, and
        // one of 2 or less is skipped.
        const QRect area = panelRect(i).adjusted(0, 2, -2, 0);
        if (area.isEmpty()) {
            continue;
        }
        // A sunken frame: shadow above and left, light below and right.
        painter.setPen(colours.color(QPalette::Dark));
        painter.drawLine(area.topLeft(), area.topRight());
        painter.drawLine(area.topLeft(), area.bottomLeft());
        // Drawn after the dark lines, so the shared corners at bottom left and top right come out
        // light.
        painter.setPen(colours.color(QPalette::Light));
        painter.drawLine(area.bottomLeft(), area.bottomRight());
        painter.drawLine(area.topRight(), area.bottomRight());
        const QRect textArea = area.adjusted(1 + textMargin, 1, -1, -1);
        // Without the save and restore, this panel's clip would cut away the next panel's frame.
        painter.save();
        painter.setClipRect(textArea);
        painter.setPen(colours.color(QPalette::WindowText));
        painter.drawText(textArea, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                         panels_[i].text);
        painter.restore();
    }
}
