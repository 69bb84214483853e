#pragma once

#include <QString>

// Answers the open-picture dialogs that open from now on as a user would:
// types `path` into the name box over what the dialog offers and confirms it,
// or cancels the dialog when `path` is empty. Qt's dialog on Linux, the
// system's own on Windows.
void answerDialogsWith(const QString& path);
// The dialogs wait for the user again.
void stopAnsweringDialogs();
