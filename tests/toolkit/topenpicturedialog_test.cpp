#include "bitmapwriter.h"
#include "picturedialog_linux.h"
#include "picturepreview.h"
#include "qtprint.h"
#include "tempfiles.h"
#include "topenpicturedialog.h"
#include "waitfor.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The names the dialog's file list shows in `folder`, once it has read them.
QStringList shownFiles(QFileDialog& dialog, const QString& folder) {
    auto* model = dialog.findChild<QFileSystemModel*>();
    QStringList names;
    if (!model)
        return names;
    dialog.setDirectory(folder);
    const QModelIndex root = model->index(folder);
    waitFor([&] { return !model->canFetchMore(root) && model->rowCount(root) > 0; });
    for (int row = 0; row < model->rowCount(root); ++row) {
        const QModelIndex index = model->index(row, 0, root);
        if (!model->isDir(index))
            names.append(model->fileName(index));
    }
    names.sort();
    return names;
}

void chooseType(QFileDialog& dialog, int entry) {
    auto* combo = dialog.findChild<QComboBox*>("fileTypeCombo");
    ASSERT_NE(combo, nullptr);
    combo->setCurrentIndex(entry);
    // What the combo box itself emits when the user picks an entry.
    emit combo->activated(entry);
    emit combo->textActivated(combo->itemText(entry));
}

// Presses the dialog's Open button, as the user confirms.
void confirm(QFileDialog& dialog) {
    auto* buttons = dialog.findChild<QDialogButtonBox*>("buttonBox");
    ASSERT_NE(buttons, nullptr);
    buttons->button(QDialogButtonBox::Open)->click();
}

// Clicks a file in the dialog's list, as the user selects it.
void clickFile(QFileDialog& dialog, const QString& path) {
    auto* model = dialog.findChild<QFileSystemModel*>();
    auto* list = dialog.findChild<QListView*>("listView");
    ASSERT_TRUE(model && list);
    const QModelIndex index = model->index(path);
    ASSERT_TRUE(index.isValid()) << path.toStdString();
    list->scrollTo(index);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(index).center());
}

// What the preview pane shows once a file of the list is clicked: a picture
// when the file loads, nothing when it does not.
struct Shown {
    QString sizeText;
    QPixmap picture;
};
Shown previewOf(QFileDialog& dialog, const QString& path, bool loads) {
    auto* preview = dialog.findChild<PicturePreview*>();
    EXPECT_NE(preview, nullptr);
    if (!preview)
        return {};
    clickFile(dialog, path);
    EXPECT_TRUE(waitFor([&] { return preview->sizeText().isEmpty() != loads; }))
        << path.toStdString();
    return {preview->sizeText(), preview->shownPicture()};
}

void typeName(QFileDialog& dialog, const QString& name) {
    // Typed into the name box, which has the focus, over what the dialog offers.
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    auto* edit = dialog.findChild<QLineEdit*>("fileNameEdit");
    ASSERT_NE(edit, nullptr);
    edit->setFocus();
    edit->setText(name);
}

class OpenPictureDialog : public ::testing::Test {
protected:
    void SetUp() override {
        const QByteArray bitmap =
            fixtures::bitmapFile(fixtures::patternImage(400, 100), fixtures::BitmapLayout{});
        for (const QString name :
             {"a.jpg", "b.jpeg", "c.bmp", "d.ico", "e.emf", "f.wmf", "g.txt", "h.png", "i.BMP"})
            files.write(name, name == QStringLiteral("c.bmp") ? bitmap : QByteArray("x"));
        savedFolder = QDir::currentPath();
        QDir::setCurrent(files.folder());
    }
    void TearDown() override {
        setQtDialogAnswerForTests({});
        QDir::setCurrent(savedFolder);
    }

    TempFiles files;
    QString savedFolder;
    TOpenPictureDialog opendial;
};

} // namespace

TEST_F(OpenPictureDialog, OffersTheSevenTypeEntriesWithTousFirst) {
    QStringList filters, selected;
    setQtDialogAnswerForTests([&](QFileDialog& dialog) {
        filters = dialog.nameFilters();
        selected.append(dialog.selectedNameFilter());
        dialog.reject();
    });
    EXPECT_FALSE(opendial.Execute());
    EXPECT_EQ(filters, (QStringList{"Tous (*.jpg;*.jpeg;*.bmp;*.ico;*.emf;*.wmf)",
                                    "Fichier image JPEG (*.jpg)", "Fichier image JPEG (*.jpeg)",
                                    "Bitmaps (*.bmp)", "Icônes (*.ico)",
                                    "Métafichiers évolués (*.emf)", "Métafichiers (*.wmf)"}));
    EXPECT_EQ(selected, QStringList{"Tous (*.jpg;*.jpeg;*.bmp;*.ico;*.emf;*.wmf)"});
    EXPECT_TRUE(opendial.FileName().isEmpty()) << "a cancelled use confirms nothing";
}

TEST_F(OpenPictureDialog, ShowsTheFilesThatMatchTheChosenEntry) {
    const std::vector<std::pair<int, QStringList>> cases{
        {0, {"a.jpg", "b.jpeg", "c.bmp", "d.ico", "e.emf", "f.wmf", "i.BMP"}},
        {3, {"c.bmp", "i.BMP"}},
        {1, {"a.jpg"}},
        {6, {"f.wmf"}},
        {0, {"a.jpg", "b.jpeg", "c.bmp", "d.ico", "e.emf", "f.wmf", "i.BMP"}},
    };
    setQtDialogAnswerForTests([&](QFileDialog& dialog) {
        for (const auto& [entry, expected] : cases) {
            chooseType(dialog, entry);
            QStringList shown;
            EXPECT_TRUE(waitFor([&] {
                return (shown = shownFiles(dialog, files.folder())) == expected;
            })) << "entry "
                << entry << " shows " << shown.join(", ").toStdString();
        }
        dialog.reject();
    });
    opendial.Execute();
}

TEST_F(OpenPictureDialog, PreviewsThePictureUnderSelectionScaledToFit) {
    files.write("cassee.bmp", "pas une image");
    Shown picture, broken;
    setQtDialogAnswerForTests([&](QFileDialog& dialog) {
        shownFiles(dialog, files.folder());
        picture = previewOf(dialog, files.path("c.bmp"), true);
        broken = previewOf(dialog, files.path("cassee.bmp"), false);
        dialog.reject();
    });
    opendial.Execute();
    EXPECT_EQ(picture.sizeText, "400 × 100 pixels");
    EXPECT_EQ(picture.picture.size(), QSize(200, 50)) << "scaled down, proportions kept";
    EXPECT_TRUE(broken.sizeText.isEmpty());
    EXPECT_TRUE(broken.picture.isNull());
}

TEST_F(OpenPictureDialog, PreviewsAPictureLargerThanTheAreaWhole) {
    // Red, with its last 1000 columns blue, beyond what the picture area can show.
    QImage large(3000, 2500, QImage::Format_RGB32);
    large.fill(Qt::red);
    for (int y = 0; y < large.height(); ++y)
        std::fill_n(reinterpret_cast<QRgb*>(large.scanLine(y)) + 2000, 1000, qRgb(0, 0, 255));
    files.write("grande.bmp", fixtures::bitmapFile(large, fixtures::BitmapLayout{}));
    Shown shown;
    setQtDialogAnswerForTests([&](QFileDialog& dialog) {
        shownFiles(dialog, files.folder());
        shown = previewOf(dialog, files.path("grande.bmp"), true);
        dialog.reject();
    });
    opendial.Execute();
    EXPECT_EQ(shown.sizeText, "3000 × 2500 pixels");
    const QImage pixels = shown.picture.toImage();
    ASSERT_EQ(pixels.width(), 200);
    EXPECT_NEAR(pixels.height(), 167, 1) << "the whole picture, proportions kept";
    EXPECT_EQ(pixels.pixelColor(20, 80), QColor(Qt::red));
    EXPECT_EQ(pixels.pixelColor(190, 80), QColor(0, 0, 255)) << "the columns beyond 2000 show";
}

TEST_F(OpenPictureDialog, AcceptsATypedNameThatDoesNotExist) {
    setQtDialogAnswerForTests([&](QFileDialog& dialog) {
        typeName(dialog, files.path("nouvelle.jpg"));
        confirm(dialog);
    });
    ASSERT_TRUE(opendial.Execute());
    EXPECT_EQ(opendial.FileName(), QDir::toNativeSeparators(files.path("nouvelle.jpg")));
}

TEST_F(OpenPictureDialog, OffersTheLastConfirmedFileAndTypeAgainUntilAnotherIsConfirmed) {
    ASSERT_TRUE(QDir(files.folder()).mkdir("album"));
    const QString picture =
        files.write("album/lune.bmp", fixtures::bitmapFile(fixtures::patternImage(4, 4), {}));
    setQtDialogAnswerForTests([&](QFileDialog& dialog) {
        chooseType(dialog, 3);
        typeName(dialog, picture);
        confirm(dialog);
    });
    ASSERT_TRUE(opendial.Execute());
    EXPECT_EQ(opendial.FileName(), QDir::toNativeSeparators(picture));

    for (int use = 0; use < 2; ++use) {
        QString folder, typed, filter;
        setQtDialogAnswerForTests([&](QFileDialog& dialog) {
            folder = dialog.directory().absolutePath();
            typed = dialog.findChild<QLineEdit*>("fileNameEdit")->text();
            filter = dialog.selectedNameFilter();
            chooseType(dialog, 5);
            dialog.reject(); // a cancelled use changes nothing
        });
        EXPECT_FALSE(opendial.Execute());
        EXPECT_EQ(folder, files.path("album"));
        EXPECT_EQ(typed, "lune.bmp");
        EXPECT_EQ(filter, "Bitmaps (*.bmp)");
        EXPECT_EQ(opendial.FileName(), QDir::toNativeSeparators(picture));
    }
}
