// The preview pane on its own: made away from the window's thread, the newest
// file asked for wins.
#include "bitmapwriter.h"
#include "jpegwriter.h"
#include "metafilechecks.h"
#include "picturepreview.h"
#include "pictures/panepreview.h"
#include "tempfiles.h"
#include "waitfor.h"

#include <QCoreApplication>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Every preview made, and what it led to delivered.
void settle() {
    ASSERT_TRUE(PicturePreview::waitForPreviews(30000));
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

class PreviewPane : public ::testing::Test {
protected:
    PreviewPane() {
        // A picture that takes a while to preview, and a small one.
        slow = files.write("lente.jpg",
                           fixtures::encodeJpeg(fixtures::gradientImage(4000, 3000), {90, true}));
        fast = files.write("petite.bmp", fixtures::bitmapFile(fixtures::patternImage(40, 30),
                                                              fixtures::BitmapLayout{}));
    }

    TempFiles files;
    QString slow, fast;
};

} // namespace

TEST_F(PreviewPane, LeavesTheWindowsThreadAtOnceAndShowsThePreviewOnceMade) {
    PicturePreview pane;
    pane.showFile(slow);
    // Nothing is made on this thread: the pane is empty until the preview arrives.
    EXPECT_TRUE(pane.sizeText().isEmpty());
    EXPECT_TRUE(pane.shownPicture().isNull());
    EXPECT_TRUE(waitFor([&] { return !pane.sizeText().isEmpty(); }, 30000));
    EXPECT_EQ(pane.sizeText(), "4000 × 3000 pixels");
    EXPECT_EQ(pane.shownPicture().size(), QSize(200, 150));
}

TEST_F(PreviewPane, ShowsOnlyTheFileAskedForLast) {
    for (const auto& [first, last] : {std::pair{slow, fast}, std::pair{fast, slow}}) {
        SCOPED_TRACE(last.toStdString());
        PicturePreview pane;
        QSignalSpy shown(&pane, &PicturePreview::previewShown);
        pane.showFile(first);
        pane.showFile(last);
        settle();
        ASSERT_EQ(shown.count(), 1);
        EXPECT_EQ(shown.at(0).at(0).toString(), last);
        EXPECT_EQ(pane.sizeText(), last == fast ? "40 × 30 pixels" : "4000 × 3000 pixels");
    }
}

TEST_F(PreviewPane, ShowsNothingOfAFileThatDoesNotLoadNorOfAFolder) {
    const QString broken = files.write("cassee.jpg", "pas une image");
    for (const QString& path : {broken, files.folder()}) {
        PicturePreview pane;
        QSignalSpy shown(&pane, &PicturePreview::previewShown);
        pane.showFile(fast);
        settle();
        pane.showFile(path);
        EXPECT_TRUE(pane.sizeText().isEmpty()) << "the former preview is gone at once";
        settle();
        EXPECT_EQ(shown.count(), 1);
        EXPECT_TRUE(pane.sizeText().isEmpty());
        EXPECT_TRUE(pane.shownPicture().isNull());
    }
}

// A preview made, but not yet handed to the window's thread when another file
// is selected, is not shown: not even when that file shows nothing.
TEST_F(PreviewPane, NeverShowsAPreviewMadeForAFileNoLongerSelected) {
    const QString broken = files.write("cassee.bmp", "pas une image");
    for (const QString& next : {broken, files.folder(), fast}) {
        SCOPED_TRACE(next.toStdString());
        PicturePreview pane;
        QSignalSpy shown(&pane, &PicturePreview::previewShown);
        pane.showFile(slow);
        // Made on its thread; what it made waits for this thread's events.
        ASSERT_TRUE(PicturePreview::waitForPreviews(30000));
        pane.showFile(next);
        settle();
        const bool nextShows = next == fast;
        ASSERT_EQ(shown.count(), nextShows ? 1 : 0);
        if (nextShows) {
            EXPECT_EQ(shown.at(0).at(0).toString(), fast);
        }
        EXPECT_EQ(pane.sizeText(), nextShows ? "40 × 30 pixels" : "");
    }
}

TEST_F(PreviewPane, CanBeDestroyedWhileAPreviewIsMade) {
    auto pane = std::make_unique<PicturePreview>();
    pane->showFile(slow);
    pane->showFile(fast);
    pane.reset();
    // What was still being made ends without the pane.
    settle();
}

TEST_F(PreviewPane, DrawsAMetafilesTextAsTheWindowsThreadWould) {
    EmfWriter emf;
    emf.addFont(1, -30, 700, QStringLiteral("Liberation Sans"));
    emf.add(emrSelectObject, {1});
    emf.add(emrSetBkMode, {1});
    emf.add(emrSetTextColor, {red});
    emf.addText(5, 30, QStringLiteral("HHH"));
    const QString path = files.write("texte.emf", emf.bytes());
    const QImage here = pictures::panePreview(path, QSize(200, 200)).picture;
    ASSERT_GT(countPixels(here, here.rect(), reddish), 40) << "the text is drawn";
    PicturePreview pane;
    pane.showFile(path);
    ASSERT_TRUE(waitFor([&] { return !pane.sizeText().isEmpty(); }, 30000));
    EXPECT_EQ(pane.shownPicture().toImage().convertToFormat(here.format()), here);
}
