/*
 * Runs the picture dialog starting from the last confirmed file and type entry, and replaces both
 * only when a new name is confirmed.
 */
#include "topenpicturedialog.h"

#include "picturedialog.h"
#include "pictures/picturefilters.h"

#include <QDir>
#include <QFileInfo>
#include <QWidget>

#include <algorithm>

TOpenPictureDialog::TOpenPictureDialog(QWidget* owner) : QObject(owner), owner_(owner) {}

bool TOpenPictureDialog::Execute() {
    const auto filters = pictures::pictureFilters();
    const std::optional<PictureDialogChoice> chosen =
        runPictureDialog(owner_, filters, {FileName(), filterIndex_});
    if (!chosen || chosen->fileName.isEmpty())
        return false;
    fileName_ = QFileInfo(chosen->fileName).absoluteFilePath();
    // Keeps the stored index inside the list: with 5 filters, -1 becomes 0 and 9 becomes 4.
    filterIndex_ = std::clamp(chosen->filterIndex, 0, int(filters.size()) - 1);
    return true;
}

QString TOpenPictureDialog::FileName() const {
    return QDir::toNativeSeparators(fileName_);
}
