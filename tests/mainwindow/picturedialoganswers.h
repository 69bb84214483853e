#pragma once

class ModalAnswerer;

// Has `answerer` answer the open-picture dialogs too while this lives, as it
// answers the other modal windows. Qt's dialog on Linux is one of the Qt
// windows it answers already; the system's own dialog on Windows is answered
// through the dialog's controls, from within its message loop.
class PictureDialogAnswers {
public:
    explicit PictureDialogAnswers(ModalAnswerer& answerer);
    ~PictureDialogAnswers();
    PictureDialogAnswers(const PictureDialogAnswers&) = delete;
    PictureDialogAnswers& operator=(const PictureDialogAnswers&) = delete;

    // Lets go of the left button while the system's dialog is open, as the
    // user's hand does: through the system, which hands the release to the
    // dialog or to no one, never to Qt's window. Linux's dialog is Qt's.
    static void letGoOfTheLeftButton();
};
