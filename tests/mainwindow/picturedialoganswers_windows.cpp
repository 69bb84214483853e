/*
 * Answers the system's own picture dialog through a callback that the constructor installs and the
 * destructor clears. The callback keeps a reference to the answerer, so the answerer has to
 * outlive this object.
 */
#include "picturedialoganswers.h"

#include "commondialog_windows.h"
#include "modalanswerer.h"
#include "picturedialog_windows.h"

PictureDialogAnswers::PictureDialogAnswers(ModalAnswerer& answerer) {
    setCommonDialogAnswerForTests([&answerer](HWND dialog) {
        answerer.answerSystemWindow(commondialog::caption(dialog), [&] {
            if (answerer.way == ModalAnswerer::Way::EscapeKey)
                commondialog::pressEscape(dialog);
            else if (answerer.role == QDialogButtonBox::RejectRole)
                commondialog::cancel(dialog);
            else
                commondialog::confirm(dialog);
            return !IsWindowVisible(dialog);
        });
        // A dialog that the chosen answer left open is cancelled, since its message loop would
        // otherwise keep the test waiting.
        if (IsWindowVisible(dialog))
            commondialog::cancel(dialog);
    });
}

PictureDialogAnswers::~PictureDialogAnswers() {
    setCommonDialogAnswerForTests({});
}

void PictureDialogAnswers::letGoOfTheLeftButton() {
    INPUT release{};
    release.type = INPUT_MOUSE;
    release.mi.dwFlags = MOUSEEVENTF_LEFTUP;
    SendInput(1, &release, sizeof(release));
}
