#pragma once

#include "windows_seam.h"

#include <functional>

// Tests answer the system's open-picture dialog through this hook instead of
// the user: it gets the dialog's window once the dialog is shown, inside the
// dialog's own message loop, and ends the dialog itself, as a click on "Ouvrir"
// or "Annuler" would.
using CommonDialogAnswer = std::function<void(HWND dialog)>;
void setCommonDialogAnswerForTests(CommonDialogAnswer answer);
