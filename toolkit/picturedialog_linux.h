#pragma once

#include <functional>

class QFileDialog;

// Tests answer Qt's open-picture dialog through this hook instead of a modal
// loop: it gets the dialog, shown and set up, and accepts or rejects it itself.
using QtDialogAnswer = std::function<void(QFileDialog& dialog)>;
void setQtDialogAnswerForTests(QtDialogAnswer answer);
