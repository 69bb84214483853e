/*
 * Feeds small metafiles built in memory to the reader and checks which are refused, what size the
 * accepted ones report and that empty ones paint nothing. Two parameterised suites carry most of
 * the cases: one pairs a name with bytes to refuse, the other adds the expected size. Both build
 * their bytes when the suites are instantiated, mostly through the EMF and WMF writers, and
 * damaged input is made by altering or cutting a writer's output.
 */
#include "metafilechecks.h"
#include "wmfwriter.h"

#include "pictures/metafile/metafile.h"

#include <gtest/gtest.h>

using pictures::DecodedPicture;
using pictures::PictureError;
using pictures::readMetafile;

// ---- what is and is not a metafile

struct Rejected {
    // Becomes the end of the test's name, so it must be unique in its suite and hold only letters,
    // digits and underscores.
    const char* name;
    QByteArray bytes;
};

class MetafileRejects : public ::testing::TestWithParam<Rejected> {};

TEST_P(MetafileRejects, WithTheMetafileMessage) {
    EXPECT_EQ(messageOf(GetParam().bytes), QStringLiteral("MetaFichier incorrect"));
}

namespace {

// Takes the array by value, so the caller's bytes stay as they were; the index must lie inside the
// array.
QByteArray withByte(QByteArray bytes, int at, char value) {
    bytes[at] = value;
    return bytes;
}

} // namespace

// The GIF gives its length, 14, because its bytes include zeros, at the first of which the array
// would otherwise end.
INSTANTIATE_TEST_SUITE_P(
    NotMetafiles, MetafileRejects,
    ::testing::Values(
        Rejected{"Empty", QByteArray()}, Rejected{"Text", QByteArray("Ceci n'est pas une image\n")},
        Rejected{"Gif", QByteArray("GIF89a\x01\x00\x01\x00\x00\x00\x00;", 14)},
        Rejected{"EmfWithoutSignature", withByte(EmfWriter().bytes(), 40, 'X')},
        Rejected{"EmfOfAnotherFirstRecord", withByte(EmfWriter().bytes(), 0, 2)},
        Rejected{"EmfHeaderCutShort", EmfWriter().bytes().left(60)},
        Rejected{"WmfWithBadChecksum", WmfWriter(QRect(0, 0, 100, 100), 96).bytesWithBadChecksum()},
        Rejected{"WmfWithoutPlaceableHeader", WmfWriter(QRect(0, 0, 100, 100), 96).bytes().mid(22)},
        Rejected{"PlaceableKeyAlone", WmfWriter(QRect(0, 0, 100, 100), 96).bytes().left(8)}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- the size a metafile is drawn at

struct SizeCase {
    const char* name;
    QByteArray bytes;
    QSize size;
};

class MetafileSize : public ::testing::TestWithParam<SizeCase> {};

TEST_P(MetafileSize, IsTheOneItsHeaderGives) {
    const DecodedPicture picture = readMetafile(GetParam().bytes);
    EXPECT_EQ(picture.size, GetParam().size);
    // Each side is limited on its own: 200,000,000 x 10,000,000 gives 2000 x 2000 pixels, while
    // 100 x 50 stays whole.
    EXPECT_EQ(picture.pixels.size(), GetParam().size.boundedTo(QSize(2000, 2000)));
}

namespace {

EmfWriter emfOnDevice(QRect frame, QSize pixels, QSize mm, QRect bounds = QRect(0, 0, 100, 100)) {
    EmfWriter emf(frame, bounds);
    emf.setDevice(pixels, mm);
    return emf;
}

} // namespace

// An EMF frame is in hundredths of a millimetre, scaled by the device's pixels per millimetre:
// 3200 is 32 mm, at 1920 / 320 = 6 makes 192. A WMF's extent is divided by its units per inch and
// taken at 96 pixels an inch: 2880 / 1440 x 96 = 192.
INSTANTIATE_TEST_SUITE_P(
    Headers, MetafileSize,
    ::testing::Values(
        SizeCase{"EmfFrameAtTenPixelsPerMm", EmfWriter(QRect(0, 0, 1000, 500)).bytes(),
                 QSize(100, 50)},
        SizeCase{"EmfFrameOnAScreen",
                 emfOnDevice(QRect(0, 0, 3200, 1800), QSize(1920, 1080), QSize(320, 180)).bytes(),
                 QSize(192, 108)},
        SizeCase{"EmfFrameNotAtOrigin", EmfWriter(QRect(500, 500, 300, 200)).bytes(),
                 QSize(30, 20)},
        SizeCase{"EmfWithoutFrameUsesBounds",
                 EmfWriter(QRect(0, 0, 0, 0), QRect(0, 0, 120, 80)).bytes(), QSize(120, 80)},
        SizeCase{"EmfWithoutDeviceUsesBounds",
                 emfOnDevice(QRect(0, 0, 1000, 1000), QSize(0, 0), QSize(0, 0), QRect(0, 0, 64, 32))
                     .bytes(),
                 QSize(64, 32)},
        SizeCase{"EmfLyingFrameKeepsItsSizeNotItsPixels",
                 EmfWriter(QRect(0, 0, 2'000'000'000, 100'000'000)).bytes(),
                 QSize(200'000'000, 10'000'000)},
        SizeCase{"WmfInTwips", WmfWriter(QRect(0, 0, 1440, 720), 1440).bytes(), QSize(96, 48)},
        SizeCase{"WmfAtScreenResolution", WmfWriter(QRect(-50, -50, 100, 100), 96).bytes(),
                 QSize(100, 100)},
        SizeCase{"WmfWithoutResolutionReadAsTwips", WmfWriter(QRect(0, 0, 2880, 1440), 0).bytes(),
                 QSize(192, 96)},
        SizeCase{"WmfLargerThanTheArea", WmfWriter(QRect(0, 0, 30000, 30000), 96).bytes(),
                 QSize(30000, 30000)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MetafileDrawing, AnEmptyPictureIsTransparent) {
    const DecodedPicture picture = readMetafile(EmfWriter().bytes());
    EXPECT_EQ(countPixels(picture.pixels, picture.pixels.rect(), painted), 0);
}

TEST(MetafileDrawing, AnEmfOfItsHeaderAloneIsAnEmptyPicture) {
    // Without even the end-of-file record: one record of 88 bytes.
    QByteArray header = EmfWriter().bytes().left(88);
    // The header's total size and record count must match what is left: 0x58 is 88 bytes, then one
    // record, both little-endian.
    header.replace(48, 8, QByteArray("\x58\0\0\0\x01\0\0\0", 8));
    const DecodedPicture picture = readMetafile(header);
    EXPECT_EQ(picture.size, QSize(100, 100));
    EXPECT_EQ(countPixels(picture.pixels, picture.pixels.rect(), painted), 0);
}
