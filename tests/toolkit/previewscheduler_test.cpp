// The previews of the dialog's pane, as both systems' panes get them: made away
// from the window's thread, and only the one of the file asked for last.
#include "bitmapwriter.h"
#include "jpegwriter.h"
#include "metafilechecks.h"
#include "pictures/panepreview.h"
#include "previewscheduler.h"
#include "tempfiles.h"
#include "waitfor.h"

#include <QCoreApplication>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>

namespace {

const QSize pane(previewPaneSize, previewPaneSize);

// Every preview made, and what it led to delivered.
void settle() {
    ASSERT_TRUE(PreviewScheduler::waitForPreviews(30000));
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

class Previews : public ::testing::Test {
protected:
    Previews() {
        // A picture that takes a while to preview, and a small one.
        slow = files.write("lente.jpg",
                           fixtures::encodeJpeg(fixtures::gradientImage(4000, 3000), {90, true}));
        fast = files.write("petite.bmp", fixtures::bitmapFile(fixtures::patternImage(40, 30),
                                                              fixtures::BitmapLayout{}));
        broken = files.write("cassee.jpg", "pas une image");
    }

    TempFiles files;
    QString slow, fast, broken;
};

} // namespace

TEST_F(Previews, HandBackOnlyThePreviewOfTheFileAskedForLast) {
    struct Case {
        QStringList asked;
        QString shown; // empty: none
        QString sizeText;
    };
    const std::vector<Case> cases{
        {{slow, fast}, fast, "40 × 30 pixels"}, {{fast, slow}, slow, "4000 × 3000 pixels"},
        {{slow}, slow, "4000 × 3000 pixels"},   {{fast, broken}, {}, {}},
        {{fast, files.folder()}, {}, {}},
    };
    for (const Case& use : cases) {
        SCOPED_TRACE(use.asked.join(" then ").toStdString());
        PreviewScheduler scheduler(pane);
        QSignalSpy made(&scheduler, &PreviewScheduler::made);
        for (const QString& path : use.asked) {
            scheduler.request(path);
        }
        // Nothing is made on this thread: the slow preview is still being made
        // elsewhere, and nothing has come back yet.
        if (use.asked.back() == slow) {
            EXPECT_FALSE(PreviewScheduler::waitForPreviews(0));
        }
        EXPECT_EQ(made.count(), 0);
        settle();
        if (use.shown.isEmpty()) {
            EXPECT_EQ(made.count(), 0);
            continue;
        }
        ASSERT_EQ(made.count(), 1);
        EXPECT_EQ(made.at(0).at(0).toString(), use.shown);
        const auto preview = made.at(0).at(1).value<pictures::PanePreview>();
        EXPECT_EQ(preview.sizeText, use.sizeText);
        EXPECT_EQ(preview.picture, pictures::panePreview(use.shown, pane).picture);
    }
}

TEST_F(Previews, CanBeDroppedWhileAPreviewIsMade) {
    auto scheduler = std::make_unique<PreviewScheduler>(pane);
    scheduler->request(slow);
    scheduler->request(fast);
    scheduler.reset();
    // What was still being made ends without the scheduler.
    settle();
}

TEST_F(Previews, DrawAMetafilesTextAsTheWindowsThreadWould) {
    EmfWriter emf;
    emf.addFont(1, -30, 700, QStringLiteral("Liberation Sans"));
    emf.add(emrSelectObject, {1});
    emf.add(emrSetBkMode, {1});
    emf.add(emrSetTextColor, {red});
    emf.addText(5, 30, QStringLiteral("HHH"));
    const QString path = files.write("texte.emf", emf.bytes());
    const QImage here = pictures::panePreview(path, pane).picture;
    ASSERT_GT(countPixels(here, here.rect(), reddish), 40) << "the text is drawn";
    PreviewScheduler scheduler(pane);
    QSignalSpy made(&scheduler, &PreviewScheduler::made);
    scheduler.request(path);
    ASSERT_TRUE(made.wait(30000));
    EXPECT_EQ(made.at(0).at(1).value<pictures::PanePreview>().picture, here);
}
