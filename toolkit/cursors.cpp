/*
 * Translates toolkit cursor numbers to Qt shapes and sets them on widgets; crDefault and crArrow
 * take the default branch.
 */
#include "cursors.h"

#include <QWidget>

Qt::CursorShape toCursorShape(TCursor cursor) {
    switch (cursor) {
    case crCross:
        return Qt::CrossCursor;
    case crUpArrow:
        return Qt::UpArrowCursor;
    case crHandPoint:
        return Qt::PointingHandCursor;
    default:
        return Qt::ArrowCursor;
    }
}

void SetControlCursor(QWidget* control, TCursor cursor) {
    control->setCursor(toCursorShape(cursor));
}
