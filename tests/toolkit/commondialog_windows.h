#pragma once

#include <QImage>
#include <QString>
#include <QStringList>

#include <windows.h>

// The system's open-picture dialog driven from inside the program, through its
// own controls, as a user works it.
namespace commondialog {

// Its title.
QString caption(HWND dialog);

// What the dialog is made of: its window class, and whether it holds the
// system's file list (the shell's view) and our preview pane.
QString windowClass(HWND dialog);
bool holdsTheShellsFileList(HWND dialog);

// The entries of its type list, and the one chosen (counted from 0).
QStringList typeEntries(HWND dialog);
int chosenType(HWND dialog);
// Picks an entry of the type list, as a click in the list does.
void chooseType(HWND dialog, int entry);

// The folder shown, the names its list shows (sorted), the name box's text.
QString folder(HWND dialog);
QStringList shownNames(HWND dialog);
QString typedName(HWND dialog);

// Selects the item of the list whose name is `name`, as a click on it does;
// false when the list shows no such item.
bool select(HWND dialog, const QString& name);
// Types into the name box, over what it holds.
void typeName(HWND dialog, const QString& name);
// Clicks "Ouvrir" or "Annuler".
void confirm(HWND dialog);
void cancel(HWND dialog);
// Presses Escape where the dialog has the focus, as its message loop takes it.
void pressEscape(HWND dialog);

// What the preview pane shows: its size text, and its picture drawn as the
// pane draws it on the screen.
QString previewSizeText(HWND dialog);
QImage previewPicture(HWND dialog);
// The pane's place and size within the dialog, in the screen's pixels.
QRect previewPlace(HWND dialog);
QRect fileListPlace(HWND dialog);

} // namespace commondialog
