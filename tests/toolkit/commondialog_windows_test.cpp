// The open-picture dialog on Windows: the system's own common dialog, with our
// preview pane beside its file list, driven from inside the program as a user
// works it.
#include "bitmapwriter.h"
#include "commondialog_windows.h"
#include "jpegwriter.h"
#include "picturedialog_windows.h"
#include "pictures/panepreview.h"
#include "previewscheduler.h"
#include "qtprint.h"
#include "tempfiles.h"
#include "topenpicturedialog.h"
#include "waitfor.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

// The colour the pane must show wherever no picture covers it.
QColor buttonFace() {
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    return QColor(GetRValue(face), GetGValue(face), GetBValue(face));
}

// The pane shows `expected` centred on the dialog's colour, pixel for pixel.
testing::AssertionResult showsCentred(const QImage& drawn, const QImage& expected) {
    if (drawn.size() != QSize(previewPaneSize, previewPaneSize))
        return testing::AssertionFailure()
               << "the pane is " << drawn.width() << " × " << drawn.height() << " pixels";
    // A picture of 200 × 50 in a pane of 200 × 200 starts at (0, 75), so the pane's pixel (0, 75)
    // is compared with the picture's (0, 0). Odd margins round down: a height of 167 leaves 33 and
    // starts at 16.
    const QPoint origin((drawn.width() - expected.width()) / 2,
                        (drawn.height() - expected.height()) / 2);
    // A null `expected` gives an empty rectangle that contains no point, so every pixel must then
    // have the dialog's colour. This is how a test checks for an empty pane.
    const QRect inside(origin, expected.size());
    for (int y = 0; y < drawn.height(); ++y) {
        for (int x = 0; x < drawn.width(); ++x) {
            const QColor seen = drawn.pixelColor(x, y);
            const QColor wanted = inside.contains(x, y)
                                      ? expected.pixelColor(x - origin.x(), y - origin.y())
                                      : buttonFace();
            if (seen.rgb() != wanted.rgb())
                return testing::AssertionFailure()
                       << "at " << x << "," << y << ": " << seen.name().toStdString() << " where "
                       << wanted.name().toStdString() << " belongs";
        }
    }
    return testing::AssertionSuccess();
}

// One dialog object serves all the uses within a test, so a test can check what it remembers from
// one use to the next. The dialog's window exists only while an answer runs: tests copy what they
// need into locals there and mostly check it after `use` returns.
class CommonOpenDialog : public ::testing::Test {
protected:
    void SetUp() override {
        const QByteArray bitmap =
            fixtures::bitmapFile(fixtures::patternImage(400, 100), fixtures::BitmapLayout{});
        // Only c.bmp is a real picture; the others just need names. The files g.txt and h.png
        // match no type entry and must stay hidden, while i.BMP checks that the filter ignores
        // case.
        for (const QString name :
             {"a.jpg", "b.jpeg", "c.bmp", "d.ico", "e.emf", "f.wmf", "g.txt", "h.png", "i.BMP"})
            files.write(name, name == QStringLiteral("c.bmp") ? bitmap : QByteArray("x"));
        savedFolder = QDir::currentPath();
        // With nothing confirmed yet, the dialog opens where the program runs.
        QDir::setCurrent(files.folder());
    }
    void TearDown() override {
        // The answer set by `use` refers to that call's argument, so it must not outlive the test.
        setCommonDialogAnswerForTests({});
        // Windows does not remove a folder that is a process's current one, so the program leaves
        // it here, before the members are destroyed.
        QDir::setCurrent(savedFolder);
    }

    // Runs the dialog with `answer` given the dialog's window; false when the
    // answer did not end it with a confirmed name.
    bool use(const std::function<void(HWND)>& answer) {
        // The answer is held by reference, which is enough because Execute returns only after the
        // dialog has ended. An ASSERT in an answer leaves only that lambda, not the test, and
        // without the check below the dialog would stay open.
        setCommonDialogAnswerForTests([&](HWND dialog) {
            answer(dialog);
            // An answer cut short by a failed assertion still ends the dialog.
            if (HasFatalFailure())
                commondialog::cancel(dialog);
        });
        return opendial.Execute();
    }

    // Selects `name` in the list and waits until the pane shows a preview, or
    // shows none when the file does not load.
    static bool selectAndWait(HWND dialog, const QString& name, bool loads) {
        if (!commondialog::select(dialog, name))
            return false;
        return waitFor(
            [&] {
                // Both conditions must hold at the same poll: no preview pending, and a size text
                // present exactly when `loads` is true. For a file that does not load, the text of
                // the file selected before must therefore have been cleared.
                return PreviewScheduler::waitForPreviews(0) &&
                       commondialog::previewSizeText(dialog).isEmpty() != loads;
            },
            30000);
    }

    TempFiles files;
    QString savedFolder;
    TOpenPictureDialog opendial;
};

} // namespace

TEST_F(CommonOpenDialog, IsTheSystemsOwnDialogWithThePaneBesideItsFileList) {
    QString windowClass;
    bool shellList = false;
    QRect list, pane;
    // Execute returns false for a cancelled dialog, and `use` passes that on.
    EXPECT_FALSE(use([&](HWND dialog) {
        windowClass = commondialog::windowClass(dialog);
        shellList = commondialog::holdsTheShellsFileList(dialog);
        list = commondialog::fileListPlace(dialog);
        pane = commondialog::previewPlace(dialog);
        commondialog::cancel(dialog);
    }));
    EXPECT_EQ(windowClass, "#32770") << "the system's dialog class";
    EXPECT_TRUE(shellList) << "the shell's own file list";
    EXPECT_GE(pane.left(), list.right()) << "the pane lies right of the list";
    EXPECT_LT(pane.top(), list.bottom()) << "beside it, not below";
    EXPECT_TRUE(opendial.FileName().isEmpty()) << "a cancelled use confirms nothing";
}

TEST_F(CommonOpenDialog, OffersTheSevenTypeEntriesWithTousFirst) {
    QStringList entries;
    // No entry of the list has this number, so the check cannot pass on a value that was never
    // read.
    int chosen = -1;
    use([&](HWND dialog) {
        entries = commondialog::typeEntries(dialog);
        chosen = commondialog::chosenType(dialog);
        commondialog::cancel(dialog);
    });
    EXPECT_EQ(entries, (QStringList{"Tous (*.jpg;*.jpeg;*.bmp;*.ico;*.emf;*.wmf)",
                                    "Fichier image JPEG (*.jpg)", "Fichier image JPEG (*.jpeg)",
                                    "Bitmaps (*.bmp)", "Icônes (*.ico)",
                                    "Métafichiers évolués (*.emf)", "Métafichiers (*.wmf)"}));
    EXPECT_EQ(chosen, 0);
}

TEST_F(CommonOpenDialog, ShowsTheFilesThatMatchTheChosenEntry) {
    // The numbers are positions in the type list, counted from 0. Entry 1 must leave out b.jpeg,
    // and entry 3 must find i.BMP too. Entry 0 comes again at the end to show that a narrower
    // choice does not stick. The names are in sorted order because shownNames sorts them.
    const std::vector<std::pair<int, QStringList>> cases{
        {0, {"a.jpg", "b.jpeg", "c.bmp", "d.ico", "e.emf", "f.wmf", "i.BMP"}},
        {3, {"c.bmp", "i.BMP"}},
        {1, {"a.jpg"}},
        {6, {"f.wmf"}},
        {0, {"a.jpg", "b.jpeg", "c.bmp", "d.ico", "e.emf", "f.wmf", "i.BMP"}},
    };
    use([&](HWND dialog) {
        for (const auto& [entry, expected] : cases) {
            commondialog::chooseType(dialog, entry);
            QStringList shown;
            EXPECT_TRUE(waitFor([&] {
                // The list may refill only after chooseType has returned, so it is polled.
                // Assigning to `shown` here lets a failure report the names seen last.
                return (shown = commondialog::shownNames(dialog)) == expected;
            })) << "entry "
                << entry << " shows " << shown.join(", ").toStdString();
        }
        commondialog::cancel(dialog);
    });
}

TEST_F(CommonOpenDialog, PreviewsThePictureUnderSelectionScaledToFit) {
    files.write("cassee.bmp", "pas une image");
    // The expected picture comes from panePreview itself, so the pixel comparison checks how the
    // pane places and draws it. The scaling is pinned by the size below: 400 × 100 fitted into 200
    // × 200 is halved to 200 × 50.
    const QImage expected =
        pictures::panePreview(files.path("c.bmp"), QSize(previewPaneSize, previewPaneSize)).picture;
    ASSERT_EQ(expected.size(), QSize(200, 50)) << "scaled down, proportions kept";
    // The "?" makes the later check for an empty text fail unless the text was really read from
    // the pane.
    QString sizeText, brokenText = "?";
    QImage shown, broken;
    use([&](HWND dialog) {
        ASSERT_TRUE(selectAndWait(dialog, "c.bmp", true));
        sizeText = commondialog::previewSizeText(dialog);
        shown = commondialog::previewPicture(dialog);
        // Selected after a picture that loads, so the pane has something to clear.
        ASSERT_TRUE(selectAndWait(dialog, "cassee.bmp", false));
        brokenText = commondialog::previewSizeText(dialog);
        broken = commondialog::previewPicture(dialog);
        commondialog::cancel(dialog);
    });
    EXPECT_EQ(sizeText, "400 × 100 pixels");
    EXPECT_TRUE(showsCentred(shown, expected.convertToFormat(QImage::Format_RGB32)));
    EXPECT_TRUE(brokenText.isEmpty()) << "a file that does not load shows nothing";
    EXPECT_TRUE(showsCentred(broken, QImage()));
}

TEST_F(CommonOpenDialog, PreviewsAPictureLargerThanTheAreaWhole) {
    // Red, with its last 1000 columns blue, beyond what the picture area can show.
    QImage large(3000, 2500, QImage::Format_RGB32);
    large.fill(Qt::red);
    // Columns 2000 to 2999 turn blue. Scaled by 200 / 3000, they begin at about x = 133 in the
    // pane.
    for (int y = 0; y < large.height(); ++y)
        std::fill_n(reinterpret_cast<QRgb*>(large.scanLine(y)) + 2000, 1000, qRgb(0, 0, 255));
    files.write("grande.bmp", fixtures::bitmapFile(large, fixtures::BitmapLayout{}));
    QString sizeText;
    QImage shown;
    use([&](HWND dialog) {
        ASSERT_TRUE(selectAndWait(dialog, "grande.bmp", true));
        sizeText = commondialog::previewSizeText(dialog);
        shown = commondialog::previewPicture(dialog);
        commondialog::cancel(dialog);
    });
    EXPECT_EQ(sizeText, "3000 × 2500 pixels");
    ASSERT_EQ(shown.size(), QSize(200, 200));
    // Pane column 20 stands for column 300 or so of the picture, in the red part, and column 190
    // for about 2850, in the blue. The picture is 167 pixels high and starts at y = 16, so y = 5
    // lies in the margin above it.
    EXPECT_EQ(shown.pixelColor(20, 100), QColor(Qt::red));
    EXPECT_EQ(shown.pixelColor(190, 100), QColor(0, 0, 255)) << "the columns beyond 2000 show";
    EXPECT_EQ(shown.pixelColor(100, 5), buttonFace()) << "proportions kept: 200 × 167 centred";
}

TEST_F(CommonOpenDialog, ShowsOnlyThePreviewOfTheFileSelectedLastMadeAwayFromTheDialog) {
    // A picture that takes a while to preview, and a small one.
    files.write("lente.jpg", fixtures::encodeJpeg(fixtures::gradientImage(4000, 3000), {90, true}));
    files.write("petite.bmp",
                fixtures::bitmapFile(fixtures::patternImage(40, 30), fixtures::BitmapLayout{}));
    // Both orders are tried. With the slow picture first, its late result must not replace the
    // small one's; with the slow picture last, its own preview must still arrive.
    for (const auto& [first, last, size] :
         {std::tuple{"lente.jpg", "petite.bmp", "40 × 30 pixels"},
          std::tuple{"petite.bmp", "lente.jpg", "4000 × 3000 pixels"}}) {
        SCOPED_TRACE(last);
        bool madeAway = false;
        QStringList seen;
        use([&](HWND dialog) {
            // There is no wait between the two selections, so the second can come while the first
            // preview is still being made.
            for (const QString name : {first, last}) {
                ASSERT_TRUE(commondialog::select(dialog, name));
                // The selection has been handled and the dialog answers again
                // while the slow preview is still being made.
                if (name == "lente.jpg")
                    madeAway = !PreviewScheduler::waitForPreviews(0) &&
                               commondialog::previewSizeText(dialog).isEmpty();
            }
            waitFor(
                [&] {
                    // Each change of the text is recorded, not just the last one, so that a
                    // preview of the wrong file is caught even if it shows only briefly between
                    // two polls.
                    const QString text = commondialog::previewSizeText(dialog);
                    if (seen.isEmpty() || seen.back() != text)
                        seen.append(text);
                    return PreviewScheduler::waitForPreviews(0) && !text.isEmpty();
                },
                30000);
            // Whatever was dropped has ended by now, and shows nothing.
            ASSERT_TRUE(PreviewScheduler::waitForPreviews(30000));
            // A result handed over to this thread's event queue would be shown only now, so the
            // events are run before the text is read a last time.
            QCoreApplication::processEvents();
            seen.append(commondialog::previewSizeText(dialog));
            commondialog::cancel(dialog);
        });
        EXPECT_TRUE(madeAway);
        // An empty text between previews is allowed. What remains must be the one size: {"", "40 ×
        // 30 pixels", "40 × 30 pixels"} comes down to {"40 × 30 pixels"}.
        seen.removeAll(QString());
        seen.removeDuplicates();
        EXPECT_EQ(seen, QStringList{size});
    }
}

TEST_F(CommonOpenDialog, AcceptsATypedNameThatDoesNotExist) {
    EXPECT_TRUE(use([&](HWND dialog) {
        commondialog::typeName(dialog, "nouvelle.jpg");
        commondialog::confirm(dialog);
    }));
    // The name was typed without a folder, so the dialog completes it with the one it shows, which
    // is the current folder set in SetUp.
    EXPECT_EQ(opendial.FileName(), QDir::toNativeSeparators(files.path("nouvelle.jpg")));
}

TEST_F(CommonOpenDialog, OffersTheLastConfirmedFileAndTypeAgainUntilAnotherIsConfirmed) {
    ASSERT_TRUE(QDir(files.folder()).mkdir("album"));
    const QString picture = QDir::toNativeSeparators(
        files.write("album/lune.bmp", fixtures::bitmapFile(fixtures::patternImage(4, 4), {})));
    ASSERT_TRUE(use([&](HWND dialog) {
        commondialog::chooseType(dialog, 3);
        // A full path is typed, so that confirming it also takes the dialog from the starting
        // folder into "album".
        commondialog::typeName(dialog, picture);
        commondialog::confirm(dialog);
    }));
    EXPECT_EQ(opendial.FileName(), picture);

    // Two rounds are needed: the first picks entry 5 and cancels, and the second shows that entry
    // 3 and the confirmed file are still offered.
    for (int again = 0; again < 2; ++again) {
        QString folder, typed;
        int chosen = -1;
        EXPECT_FALSE(use([&](HWND dialog) {
            folder = commondialog::folder(dialog);
            typed = commondialog::typedName(dialog);
            chosen = commondialog::chosenType(dialog);
            commondialog::chooseType(dialog, 5);
            commondialog::cancel(dialog); // a cancelled use changes nothing
        }));
        EXPECT_EQ(folder, QDir::toNativeSeparators(files.path("album")));
        // The name box holds the bare file name, as the folder is offered separately.
        EXPECT_EQ(typed, "lune.bmp");
        EXPECT_EQ(chosen, 3);
        EXPECT_EQ(opendial.FileName(), picture);
    }
}
