/*
 * Builds Qt's own file dialog with a preview pane beside it, runs it, and turns the confirmed name
 * and type entry into a choice. The labels given to the dialog stand in the order of `filters`, so
 * a label's position leads back to its patterns and gives the index returned. An answer kept in a
 * function's static variable, when set, takes the place of the modal loop.
 */
#include "picturedialog_linux.h"
#include "picturedialog.h"

#include "filedialogsettings.h"
#include "picturepreview.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QGridLayout>

#include <memory>

namespace {

QtDialogAnswer& answerForTests() {
    static QtDialogAnswer answer;
    return answer;
}

// Qt's filter parser splits patterns at blanks only, so the patterns of each
// entry, joined by ';', are given to the file list directly.
void applyFilter(QFileDialog& dialog, const std::vector<pictures::PictureFilter>& filters) {
    // The position among the labels is used as the position in `filters`, so both lists must keep
    // one order; of two equal labels the first is found.
    const qsizetype index = dialog.nameFilters().indexOf(dialog.selectedNameFilter());
    auto* model = dialog.findChild<QFileSystemModel*>();
    if (index < 0 || !model)
        return;
    // Files that do not match are hidden rather than shown greyed out.
    model->setNameFilterDisables(false);
    model->setNameFilters(filters[std::size_t(index)].patterns);
}

// Qt's own dialog, not the desktop's, made and destroyed away from the user's settings.
struct DialogDeleter {
    void operator()(QFileDialog* dialog) const {
        withoutUserSettings([dialog] { delete dialog; });
    }
};
using Dialog = std::unique_ptr<QFileDialog, DialogDeleter>;

Dialog makeDialog(QWidget* owner) {
    Dialog dialog;
    withoutUserSettings([&] {
        dialog.reset(new QFileDialog(owner));
        // Its widgets, and with them what it restores, are made here.
        dialog->setOption(QFileDialog::DontUseNativeDialog);
    });
    return dialog;
}

} // namespace

void setQtDialogAnswerForTests(QtDialogAnswer answer) {
    answerForTests() = std::move(answer);
}

std::optional<PictureDialogChoice>
runPictureDialog(QWidget* owner, const std::vector<pictures::PictureFilter>& filters,
                 const PictureDialogChoice& last) {
    QStringList labels;
    for (const auto& filter : filters)
        labels.append(filter.label);

    const Dialog made = makeDialog(owner);
    QFileDialog& dialog = *made;
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::AnyFile); // a typed name need not exist
    dialog.setNameFilters(labels);
    auto* preview = new PicturePreview(&dialog);
    // columnCount() is one past the last column: with columns 0 to 2, the preview goes into a new
    // column 3.
    if (auto* grid = qobject_cast<QGridLayout*>(dialog.layout()))
        grid->addWidget(preview, 1, grid->columnCount(), 1, 1);
    QObject::connect(&dialog, &QFileDialog::currentChanged, preview, &PicturePreview::showFile);
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                     [&] { applyFilter(dialog, filters); });

    dialog.selectNameFilter(labels.value(last.filterIndex));
    if (!last.fileName.isEmpty()) {
        dialog.setDirectory(QFileInfo(last.fileName).absolutePath());
        dialog.selectFile(last.fileName);
    }
    // filterSelected reports the user's choices, so the entry selected at the start needs its
    // patterns applied here.
    applyFilter(dialog, filters);

    bool accepted;
    if (answerForTests()) {
        // show() returns at once, so the answer must accept or reject before it returns; a dialog
        // it merely leaves open counts as cancelled.
        dialog.show();
        answerForTests()(dialog);
        accepted = dialog.result() == QDialog::Accepted;
    } else {
        accepted = dialog.exec() == QDialog::Accepted;
    }
    if (!accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return PictureDialogChoice{dialog.selectedFiles().constFirst(),
                               int(labels.indexOf(dialog.selectedNameFilter()))};
}
