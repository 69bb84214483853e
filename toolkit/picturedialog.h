#pragma once

#include "pictures/picturefilters.h"

#include <QString>

#include <optional>
#include <vector>

class QWidget;

// What the open-picture dialog is given and gives back: a file's full path and
// the index of the type entry selected with it.
struct PictureDialogChoice {
    QString fileName;
    int filterIndex = 0;
};

// Runs the open-picture dialog modally over `owner`'s window: the system's own
// common dialog on Windows, Qt's on Linux, each with its preview pane. It lists
// `filters`, opens with the type entry and in the folder of `last` (its file
// name offered in the name box), and gives the name the user confirmed, which
// need not exist, or nothing when the dialog was cancelled.
std::optional<PictureDialogChoice>
runPictureDialog(QWidget* owner, const std::vector<pictures::PictureFilter>& filters,
                 const PictureDialogChoice& last);
