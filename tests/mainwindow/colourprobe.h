#pragma once

#include <QColor>
#include <QPoint>

class QWidget;
class TColorBox;

// Drops the list of the colour box down and picks the entry with the mouse.
void pickColour(TColorBox* colbox, const char* ident);

// The colour a control shows at a point, as its window draws it now.
QColor shownColour(const QWidget* control, QPoint at);
QColor shownCentreColour(const QWidget* control);
