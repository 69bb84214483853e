/*
 * Runs Qt's own file dialog with a picture preview added, and remembers the chosen file and filter
 * for the next call. Execute builds a new dialog each time, fills it from the remembered values
 * and writes them back only on acceptance, so a cancel keeps the former choice. A stored test
 * answer takes the place of the modal loop.
 */
#include "topenpicturedialog.h"

#include "filedialogsettings.h"
#include "graphics/picturefilters.h"
#include "picturepreview.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QGridLayout>

#include <memory>

namespace {

// One answer shared by all dialogs; while it is empty, Execute runs modally.
TOpenPictureDialog::Answer& answerForTests() {
    static TOpenPictureDialog::Answer answer;
    return answer;
}

// Qt's filter parser splits patterns at blanks only, so the patterns of each
// entry, joined by ';', are given to the file list directly.
void applyFilter(QFileDialog& dialog, const std::vector<graphics::PictureFilter>& filters) {
    // The dialog's labels are in the order of filters, so a label's position also indexes its
    // patterns.
    const qsizetype index = dialog.nameFilters().indexOf(dialog.selectedNameFilter());
    auto* model = dialog.findChild<QFileSystemModel*>();
    if (index < 0 || !model)
        return;
    // Files that match no pattern are hidden, not greyed.
    model->setNameFilterDisables(false);
    model->setNameFilters(filters[std::size_t(index)].patterns);
}

// Qt's own dialog, not the system's, made and destroyed away from the user's settings.
struct DialogDeleter {
    void operator()(QFileDialog* dialog) const {
        // QFileDialog saves its state when destroyed, so deletion needs the same wrapping as
        // construction.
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

TOpenPictureDialog::TOpenPictureDialog(QWidget* owner) : QObject(owner), owner_(owner) {}

void TOpenPictureDialog::setAnswerForTests(Answer answer) {
    answerForTests() = std::move(answer);
}

bool TOpenPictureDialog::Execute() {
    const auto filters = graphics::pictureFilters();
    QStringList labels;
    for (const auto& filter : filters)
        labels.append(filter.label);

    const Dialog made = makeDialog(owner_);
    QFileDialog& dialog = *made;
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::AnyFile); // a typed name need not exist
    dialog.setNameFilters(labels);
    auto* preview = new PicturePreview(&dialog);
    // Columns count from 0, so columnCount() names a new one at the right edge.
    if (auto* grid = qobject_cast<QGridLayout*>(dialog.layout()))
        grid->addWidget(preview, 1, grid->columnCount(), 1, 1);
    connect(&dialog, &QFileDialog::currentChanged, preview, &PicturePreview::showFile);
    // The captured references stay valid because filters is declared before the dialog and
    // outlives it.
    connect(&dialog, &QFileDialog::filterSelected, &dialog, [&] { applyFilter(dialog, filters); });

    dialog.selectNameFilter(labels.value(filterIndex_));
    if (!fileName_.isEmpty()) {
        dialog.setDirectory(QFileInfo(fileName_).absolutePath());
        dialog.selectFile(fileName_);
    }
    // Selecting a filter from code does not emit filterSelected, so the first patterns are applied
    // by hand.
    applyFilter(dialog, filters);

    bool accepted;
    if (answerForTests()) {
        // show() does not block; the answer must finish the dialog before returning, or the result
        // does not count as accepted.
        dialog.show();
        answerForTests()(dialog);
        accepted = dialog.result() == QDialog::Accepted;
    } else {
        accepted = dialog.exec() == QDialog::Accepted;
    }
    if (!accepted || dialog.selectedFiles().isEmpty())
        return false;
    fileName_ = QFileInfo(dialog.selectedFiles().constFirst()).absoluteFilePath();
    // A label that is not found gives -1, which becomes the first filter.
    filterIndex_ = std::max<qsizetype>(0, labels.indexOf(dialog.selectedNameFilter()));
    return true;
}

QString TOpenPictureDialog::FileName() const {
    return QDir::toNativeSeparators(fileName_);
}
