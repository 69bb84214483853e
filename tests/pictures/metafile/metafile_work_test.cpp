// What drawing a metafile costs: every operation is priced, before it is
// drawn, by the pixels it can touch in the picture, and a file may spend what
// its size allows; one that asks for more is refused, never shown in part.
#include "metafilechecks.h"
#include "pricedrecords.h"
#include "samplemetafiles.h"
#include "wmfwriter.h"

#include "pictures/metafile/canvas.h"
#include "pictures/metafile/metafile.h"
#include "pictures/metafile/workprices.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using pictures::previewMetafile;
using pictures::readMetafile;
namespace work = pictures::metafile::work;

void PrintTo(const PricedRecord& c, std::ostream* out) {
    *out << c.name;
}

namespace {

class MetafileWork : public ::testing::TestWithParam<PricedRecord> {};

} // namespace

TEST_P(MetafileWork, RecordsUpToTheAllowanceAreDrawnWholeAndBeyondItTheFileIsRefused) {
    const PricedRecord& c = GetParam();
    const double limit = recordsAtTheLimit(c);
    const int within = int(std::floor(0.9 * limit));
    const int beyond = int(std::ceil(1.1 * limit));
    ASSERT_GE(within, 1) << limit;
    ASSERT_GT(beyond, within);
    const QImage drawn = readMetafile(fileOfRecords(c, within)).pixels;
    EXPECT_TRUE(isColor(drawn, sampleMarker.center(), Qt::red)) << within << " records";
    EXPECT_EQ(messageOf(fileOfRecords(c, beyond)), "MetaFichier incorrect") << beyond << " records";
}

INSTANTIATE_TEST_SUITE_P(Records, MetafileWork, ::testing::ValuesIn(pricedRecords()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MetafileWork, BitmapsOfAWmfArePaidForAsThoseOfAnEmf) {
    // DIBSTRETCHBLT records claiming far more pixels than their bits hold:
    // each is priced before it is decoded, up to the allowance and past it.
    auto fileOf = [](int count) {
        WmfWriter wmf(QRect(0, 0, 100, 100), 96);
        const QByteArray dib = dibInfo24(claimedSide, claimedSide) + QByteArray(4, '\0');
        for (int i = 0; i < count; ++i) {
            wmf.addWithTail(0x0B41, {0x0020, 0x00CC, claimedSide, claimedSide, 0, 0, 10, 10, 0, 0},
                            dib);
        }
        wmf.add(0x02FC, {0, red & 0xFFFF, 0, 0});
        wmf.add(0x012D, {0});
        wmf.add(0x041B, {80, 80, 60, 60});
        return wmf.bytes();
    };
    const qint64 bare = fileOf(0).size();
    const double price =
        work::perRecord + double(claimedSide) * claimedSide / work::decodedPixelsPerUnit;
    const double limit = double(work::allowanceFor(bare)) /
                         (price - work::allowancePerByte * double(fileOf(1).size() - bare));
    const int within = int(std::floor(0.9 * limit));
    const int beyond = int(std::ceil(1.1 * limit));
    ASSERT_GE(within, 1);
    ASSERT_GT(beyond, within);
    EXPECT_TRUE(isColor(readMetafile(fileOf(within)).pixels, QPoint(70, 70), Qt::red));
    EXPECT_EQ(messageOf(fileOf(beyond)), "MetaFichier incorrect");
}

TEST(MetafileAllowance, GrowsWithTheFileSoThatDensePicturesAreDrawnWhole) {
    // As chart programs write them: every rectangle and every marker shows.
    for (int count : {10'000, 20'000, 40'000}) {
        for (const SampleMetafile& sample : {denseRectangles(count), denseMarkers(count)}) {
            SCOPED_TRACE(sample.name);
            const bool markers = sample.name.find("markers") != std::string::npos;
            const QImage pixels = readMetafile(sample.bytes).pixels;
            ASSERT_TRUE(isColor(pixels, sampleMarker.center(), Qt::red));
            for (int i = 0; i < count; ++i) {
                const QColor wanted = markers ? QColor(denseMarkerColour(i)) : QColor(Qt::red);
                ASSERT_TRUE(isColor(pixels, denseItem(i).center(), wanted))
                    << "item " << i << " is "
                    << qPrintable(pixels.pixelColor(denseItem(i).center()).name());
            }
        }
    }
}

TEST(MetafileAllowance, ManyCheapRecordsOfAWmfAreDrawnWhole) {
    // Each record costs a unit, and adds more than a unit to the allowance.
    WmfWriter wmf(QRect(0, 0, 100, 100), 96);
    for (int i = 0; i < 600'000; ++i) {
        wmf.add(0x0102, {1}); // SetBkMode
    }
    wmf.add(0x02FC, {0, red & 0xFFFF, 0, 0});
    wmf.add(0x012D, {0});
    wmf.add(0x041B, {20, 30, 10, 10});
    EXPECT_TRUE(isColor(readMetafile(wmf.bytes()).pixels, QPoint(20, 15), Qt::red));
}

TEST(MetafileAllowance, AFileBeyondItIsRefusedByThePreviewToo) {
    // Decoding a bitmap costs the same at any scale.
    EmfWriter emf;
    for (int i = 0; i < 10; ++i) {
        emf.addStretchDib(QRect(0, 0, 10, 10), QRect(0, 0, claimedSide, claimedSide),
                          dibInfo24(claimedSide, claimedSide), QByteArray(4, '\0'));
    }
    try {
        previewMetafile(emf.bytes(), QSize(20, 20));
        ADD_FAILURE() << "previewed";
    } catch (const pictures::PictureError& error) {
        EXPECT_STREQ(error.what(), "MetaFichier incorrect");
    }
}

TEST(MetafileWork, HostileFilesAreRefusedOrDrawnWhole) {
    // Files that once took minutes or hundreds of megabytes: either refused,
    // or drawn to the end, where their last record paints the marker.
    for (const SampleMetafile& sample : hostileMetafiles()) {
        SCOPED_TRACE(sample.name);
        EXPECT_LT(sample.bytes.size(), 64 * 1024);
        const QString message = messageOf(sample.bytes);
        if (message.isEmpty()) {
            EXPECT_TRUE(isColor(readMetafile(sample.bytes).pixels, sampleMarker.center(), Qt::red));
        } else {
            EXPECT_EQ(message, "MetaFichier incorrect");
        }
        try {
            const QImage preview = previewMetafile(sample.bytes, QSize(200, 200)).pixels;
            EXPECT_TRUE(isColor(preview, QPoint(196, 196), Qt::red));
        } catch (const pictures::PictureError& error) {
            EXPECT_STREQ(error.what(), "MetaFichier incorrect");
        }
    }
}

TEST(MetafileWork, WideOutlinesFarBeyondTheAllowanceAreRefused) {
    // The pixels of a 400-pixel pen along 15000 segments, of a 30000-pixel
    // pen, of 15000 edges across every row: each far more than 64 KB allows.
    for (const SampleMetafile& sample : hostileMetafiles()) {
        if (sample.name.find("wide") != std::string::npos ||
            sample.name.find("polygon") != std::string::npos) {
            EXPECT_EQ(messageOf(sample.bytes), "MetaFichier incorrect") << sample.name;
        }
    }
}

TEST(MetafileWork, ARecordWhoseTransformOverflowsDrawsNothingAndTheRestIsDrawn) {
    // A world transform of 3e38, times a viewport two billion times its
    // window, is infinite: the rectangle drawn through it is damaged.
    EmfWriter emf = emfWithBrush(green);
    emf.add(emrSetMapMode, {8});
    emf.add(emrSetViewportExtEx, {2'000'000'000, 2'000'000'000});
    const int32_t huge = floatBits(3e38f);
    emf.add(emrSetWorldTransform, {huge, 0, 0, huge, 0, 0});
    emf.add(36, {huge, 0, 0, huge, 0, 0, 2}); // ModifyWorldTransform, left multiply
    emf.add(emrRectangle, {0, 0, 1, 1});
    emf.add(36, {0, 0, 0, 0, 0, 0, 1}); // back to identity
    emf.add(emrSetMapMode, {1});
    emf.add(emrCreateBrushIndirect, {2, 0, red, 0});
    emf.add(emrSelectObject, {2});
    emf.add(emrRectangle, {10, 10, 30, 20});
    const QImage pixels = readMetafile(emf.bytes()).pixels;
    expectFilled(pixels, QRect(QPoint(10, 10), QPoint(29, 19)), Qt::red);
    EXPECT_EQ(countPixels(pixels, pixels.rect(), greenish), 0);
}

TEST(MetafileWork, AClipOfMoreRectanglesThanQtCanPaintThroughEndsTheDrawing) {
    // Every other row XORed with every other one of n columns makes a clip of
    // about n rectangles a row: just under the limit, and just over it.
    using pictures::metafile::Canvas;
    auto stripes = [](bool rows, int count, int length) {
        QByteArray data;
        for (uint32_t v : {32u, 1u, uint32_t(count), uint32_t(count * 16), 0u, 0u, 2000u, 2000u}) {
            appendU32(data, v);
        }
        for (int i = 0; i < count; ++i) {
            const QRect r = rows ? QRect(0, 2 * i, length, 1) : QRect(2 * i, 0, 1, length);
            for (int v : {r.left(), r.top(), r.right() + 1, r.bottom() + 1}) {
                appendU32(data, uint32_t(v));
            }
        }
        return data;
    };
    auto clipOf = [&](int columns) {
        QRegion rows, across;
        for (int i = 0; i < 300; ++i) {
            rows += QRect(0, 2 * i, 2000, 1);
        }
        for (int i = 0; i < columns; ++i) {
            across += QRect(2 * i, 0, 1, 600);
        }
        return rows.xored(across).rectCount();
    };
    for (const auto& [columns, drawn] : {std::pair{160, true}, std::pair{170, false}}) {
        const int rects = clipOf(columns);
        ASSERT_EQ(rects <= Canvas::mostClipRectangles, drawn) << rects << " rectangles";
        EmfWriter emf(QRect(0, 0, 20000, 20000), QRect(0, 0, 2000, 2000));
        const QByteArray rowData = stripes(true, 300, 2000);
        const QByteArray columnData = stripes(false, columns, 600);
        emf.addWithTail(emrExtSelectClipRgn, {int32_t(rowData.size()), 5}, rowData);
        emf.addWithTail(emrExtSelectClipRgn, {int32_t(columnData.size()), 3}, columnData);
        emf.addWithTail(emrExtSelectClipRgn, {0, 5}, {});
        emf.add(emrSelectObject, {nullPen});
        emf.add(emrCreateBrushIndirect, {1, 0, red, 0});
        emf.add(emrSelectObject, {1});
        emf.add(emrRectangle, {1900, 1900, 2000, 2000});
        EXPECT_EQ(messageOf(emf.bytes()).isEmpty(), drawn) << rects << " rectangles";
    }
}
