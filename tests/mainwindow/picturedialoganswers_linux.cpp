#include "picturedialoganswers.h"

#include <gtest/gtest.h>

// Qt's dialog is a modal window of Qt's, which the answerer sees open.
PictureDialogAnswers::PictureDialogAnswers(ModalAnswerer&) {}

PictureDialogAnswers::~PictureDialogAnswers() = default;

void PictureDialogAnswers::letGoOfTheLeftButton() {
    ADD_FAILURE() << "no window of the system's own opens on Linux";
}
