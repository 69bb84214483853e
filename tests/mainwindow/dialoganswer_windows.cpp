/*
 * Gives the common dialog's test hook a handler that cancels on an empty path and otherwise types
 * its own copy of the path, then confirms.
 */
#include "dialoganswer.h"

#include "commondialog_windows.h"
#include "picturedialog_windows.h"

#include <QDir>

void answerDialogsWith(const QString& path) {
    setCommonDialogAnswerForTests([path](HWND dialog) {
        if (path.isEmpty()) {
            commondialog::cancel(dialog);
            return;
        }
        // With backslashes, as a Windows user writes it.
        commondialog::typeName(dialog, QDir::toNativeSeparators(path));
        commondialog::confirm(dialog);
    });
}

void stopAnsweringDialogs() {
    setCommonDialogAnswerForTests({});
}
