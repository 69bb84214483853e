/*
 * Clears the Qt title, then has onEachShow blank the native one through SetWindowTextW.
 */
#include "windowcaption.h"

#include "showhook.h"

#include <QWidget>

#include <windows.h>

void setEmptyCaption(QWidget& window) {
    window.setWindowTitle(QString());
    onEachShow(window,
               [&window] { SetWindowTextW(reinterpret_cast<HWND>(window.internalWinId()), L""); });
}
