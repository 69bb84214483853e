#pragma once

class QWidget;

// Gives a top-level window an empty caption. Qt puts the program's name in the
// place of an empty window title, so the empty caption goes to the window
// system itself where it takes one; elsewhere the caption is a single space.
void setEmptyCaption(QWidget& window);
