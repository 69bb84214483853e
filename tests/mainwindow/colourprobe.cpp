/*
 * Picks colours in a colour box by mouse and reads back the colours a window draws. Both reading
 * functions work on an image of the whole window.
 */
#include "colourprobe.h"

#include "tcolorbox.h"

#include <QAbstractItemView>
#include <QTest>

#include <gtest/gtest.h>

void pickColour(TColorBox* colbox, const char* ident) {
    const int row = colbox->findText(QString::fromLatin1(ident));
    // A failed ASSERT leaves only this function; the calling test goes on unless it checks for
    // fatal failures.
    ASSERT_GE(row, 0) << ident;
    colbox->showPopup();
    QAbstractItemView* list = colbox->view();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(list->window()));
    const QModelIndex entry = list->model()->index(row, 0);
    // The entry must be scrolled into view first, or its rectangle could lie outside the viewport
    // being clicked.
    list->scrollTo(entry);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(entry).center());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !list->window()->isVisible(); }));
}

QColor shownColour(const QWidget* control, QPoint at) {
    QWidget* window = control->window();
    return window->grab().toImage().pixelColor(control->mapTo(window, at));
}

QColor shownCentreColour(const QWidget* control) {
    return shownColour(control, QPoint(control->width() / 2, control->height() / 2));
}
