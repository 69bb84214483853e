// Opening a picture through the window: the dialog, the load into pic, the path
// in status panel 1, and the error report when a load fails.
#include "bitmapwriter.h"
#include "dialoganswer.h"
#include "jpegwriter.h"
#include "qtprint.h"
#include "systemtexts.h"
#include "tempfiles.h"
#include "windowdriver.h"

#include "tbutton.h"
#include "tcolor.h"
#include "timage.h"
#include "tscrollbox.h"
#include "tshape.h"
#include "tstatusbar.h"
#include "tstringgrid.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

// The members are destroyed in reverse order, so the window goes before the temporary files it has
// opened.
class OpenPicture : public ::testing::Test {
protected:
    void TearDown() override { stopAnsweringDialogs(); }

    // Clicks "Ouvrir image" and types `path` into the dialog, or cancels it when empty.
    void open(const QString& path) {
        // The answer has to be in place before the click, because the click is what opens the
        // dialog.
        answerDialogsWith(path);
        window.click(form.Button1, QPoint(5, 5));
    }

    // Grabs the control as it is painted, so a point outside the picture gives the background
    // colour, which the picture's own pixels could not show.
    QRgb shownAt(QPoint at) const {
        return form.pic->grab(QRect(at, QSize(1, 1))).toImage().pixel(0, 0);
    }

    QString lastBoxText() const {
        // back() needs at least one box, so the text is empty when none was shown.
        return window.boxes().empty() ? QString() : window.boxes().back().text;
    }

    TempFiles files;
    WindowDriver window;
    TForm1& form = window.form();
};

} // namespace

TEST_F(OpenPicture, ShowsAPictureAtTheTopLeftOverTheBackground) {
    QImage image(400, 300, QImage::Format_RGB32);
    image.fill(qRgb(20, 120, 220));
    const QString path = files.write("lune.jpg", fixtures::encodeJpeg(image));
    open(path);
    ASSERT_TRUE(window.boxes().empty()) << lastBoxText().toStdString();
    EXPECT_EQ(form.pic->Picture().size(), QSize(400, 300));
    // As the system writes it: with backslashes on Windows, where Qt's own paths take "/".
    EXPECT_EQ(form.bar->PanelText(1), QDir::toNativeSeparators(path));
    const QColor inside(shownAt({10, 10}));
    // JPEG is lossy, so each colour channel may differ from the painted value by up to 3.
    EXPECT_NEAR(inside.red(), 20, 3);
    EXPECT_NEAR(inside.green(), 120, 3);
    EXPECT_NEAR(inside.blue(), 220, 3);
    // The picture is 400 by 300, so (399, 299) is its last pixel. The two points after it lie just
    // beyond the right and the lower edge.
    EXPECT_EQ(QColor(shownAt({399, 299})).blue(), inside.blue());
    EXPECT_EQ(QColor(shownAt({400, 10})), toQColor(clBtnFace));
    EXPECT_EQ(QColor(shownAt({10, 300})), toQColor(clBtnFace));
    // The control keeps its 2000 by 2000 pixels whatever the size of the picture, which leaves
    // room to measure beside it.
    EXPECT_EQ(form.pic->width(), 2000);
    EXPECT_EQ(form.pic->height(), 2000);

    window.drag({420, 320}, {423, 324}); // measuring still works beyond the picture
    // Cells takes the column first: column 0 of row 1 is the X of the release point.
    EXPECT_EQ(form.gril->Cells(0, 1), "423");
}

TEST_F(OpenPicture, ShowsOnlyTheTopLeftOfALargePicture) {
    QImage indices(3000, 2500, QImage::Format_ARGB32);
    indices.fill(qRgb(0, 0, 0));
    // Red begins at 1990 in both directions, so it covers just the last ten columns and rows of
    // the 2000 by 2000 pixels that are shown.
    for (int y = 1990; y < 2500; ++y)
        for (int x = 1990; x < 3000; ++x)
            indices.setPixel(x, y, qRgb(1, 0, 0));
    // The red value of a pixel above is its index here: 0 gives blue and 1 gives red.
    const QList<QRgb> palette{qRgb(0, 0, 255), qRgb(255, 0, 0)};
    open(files.write(
        "grande.bmp",
        fixtures::bitmapFile(indices, fixtures::BitmapLayout{40, 8, 0, {}, false, palette})));
    ASSERT_TRUE(window.boxes().empty()) << lastBoxText().toStdString();
    // The size stays that of the file, while the pixels kept are cut to the size of the control.
    EXPECT_EQ(form.pic->Picture().size(), QSize(3000, 2500));
    EXPECT_EQ(form.pic->Picture().pixels().size(), QSize(2000, 2000));
    EXPECT_EQ(form.pic->size(), QSize(2000, 2000));
    EXPECT_EQ(QColor(shownAt({0, 0})), QColor(0, 0, 255));
    EXPECT_EQ(QColor(shownAt({1999, 1999})), QColor(255, 0, 0));
}

TEST_F(OpenPicture, KeepsTheMeasurementsOfTheFormerPicture) {
    open(files.write("a.bmp", fixtures::bitmapFile(fixtures::patternImage(50, 40), {})));
    window.drag({10, 10}, {13, 14});
    // Taken before the second load, so that the panel can be compared with its own earlier text.
    const QString count = form.bar->PanelText(2);
    const QString second =
        files.write("b.JPG", fixtures::encodeJpeg(fixtures::gradientImage(300, 200)));
    open(second);
    ASSERT_TRUE(window.boxes().empty()) << lastBoxText().toStdString();
    EXPECT_EQ(form.pic->Picture().size(), QSize(300, 200)) << "a capital extension loads as JPEG";
    EXPECT_EQ(form.gril->Cells(0, 1), "13");
    EXPECT_EQ(form.gril->Cells(3, 1), "1");
    ASSERT_EQ(window.markers().size(), 1u);
    // The marker sits one pixel up and left of the release point: (13, 14) gives (12, 13).
    EXPECT_EQ(QPoint(window.markers()[0]->Left(), window.markers()[0]->Top()), QPoint(12, 13));
    EXPECT_EQ(form.bar->PanelText(2), count);
    EXPECT_EQ(form.bar->PanelText(1), QDir::toNativeSeparators(second));
}

TEST_F(OpenPicture, CancellingTheDialogChangesNothing) {
    const QString path =
        files.write("a.bmp", fixtures::bitmapFile(fixtures::patternImage(5, 5), {}));
    // A first picture is loaded so that the cancelled dialog has a picture and a path it could
    // wrongly clear.
    open(path);
    open(QString());
    EXPECT_TRUE(window.boxes().empty());
    EXPECT_EQ(form.bar->PanelText(1), QDir::toNativeSeparators(path));
    EXPECT_EQ(form.pic->Picture().size(), QSize(5, 5));
}

TEST_F(OpenPicture, ReportsAFailedLoadAndKeepsThePictureAndThePath) {
    // The reason inside the missing-file message is the system's own text, so the test is skipped
    // where that cannot be had in French.
    FrenchSystemMessages french;
    if (!french.ok())
        GTEST_SKIP() << "the system cannot word its messages in French here";
    const QString good =
        files.write("a.bmp", fixtures::bitmapFile(fixtures::patternImage(6, 4), {}));
    open(good);
    open(good); // the same file twice: the same picture and path
    ASSERT_TRUE(window.boxes().empty());
    // Later failures are compared with these pixels, not just with the size, to show that the
    // picture itself is kept.
    const QImage before = form.pic->Picture().pixels();

    // Only the path is made; no file is written there, so opening it must fail.
    const QString missing = files.path("absente.jpg");
    // Two files fail by their extension, where a missing one is reported as a lone dot. The third
    // has a known extension but no bitmap inside, and the last does not exist.
    const std::vector<std::pair<QString, QString>> cases{
        {files.write("notes.txt", "bonjour"), "Extension de fichier image inconnue (.txt)"},
        {files.write("sansextension", "bonjour"), "Extension de fichier image inconnue (.)"},
        {files.write("texte.bmp", "bonjour"), "Image bitmap incorrecte."},
        {missing, "Impossible d'ouvrir le fichier \"" + QDir::toNativeSeparators(missing) + "\". " +
                      QString::fromStdString(missingFileReason()) + "."},
    };
    for (const auto& [path, message] : cases) {
        // The boxes add up over the loop, so each case must add exactly one. The assertion stops
        // the test otherwise, as back() would then give the box of an earlier case.
        const std::size_t boxes = window.boxes().size();
        open(path);
        ASSERT_EQ(window.boxes().size(), boxes + 1) << path.toStdString();
        EXPECT_EQ(window.boxes().back().text, message);
        EXPECT_EQ(window.boxes().back().caption, "Scopelune");
        // The panel still names the last picture that loaded, not the file that failed.
        EXPECT_EQ(form.bar->PanelText(1), QDir::toNativeSeparators(good));
        EXPECT_EQ(form.pic->Picture().pixels(), before);
    }
}
