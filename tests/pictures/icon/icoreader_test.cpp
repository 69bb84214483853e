/*
 * Checks icon decoding by building small icon files in memory, reading them back and comparing
 * pixels, or the error text for files that must be refused. A source image becomes the bytes of
 * one entry through iconImage or encodePng, IconEntry pairs those bytes with the size and depth
 * the directory declares, and iconFile joins the entries. Broken files are made from good ones by
 * overwriting bytes at fixed offsets, which rest on a 6-byte header followed by 16-byte entries.
 * The tests share no state, so they can run in any order.
 */
#include "bitmapwriter.h"
#include "pictures/icon/icoreader.h"
#include "pngwriter.h"

#include <QPainter>

#include <gtest/gtest.h>

using fixtures::BitmapLayout;
using fixtures::IconEntry;
using pictures::PictureError;

namespace {

// Turns the outcome into text, so that success and refusal can be compared in one expression. Only
// PictureError is caught: another kind of exception escapes and fails the test.
std::string iconError(const QByteArray& bytes) {
    try {
        pictures::readIcon(bytes);
    } catch (const PictureError& error) {
        return error.what();
    }
    return "(loaded)";
}

// Transparent (red 1) on the diagonal, opaque elsewhere.
QImage diagonalMask(int size) {
    QImage mask(size, size, QImage::Format_ARGB32);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            mask.setPixel(x, y, qRgb(x == y ? 1 : 0, 0, 0));
    return mask;
}

} // namespace

TEST(IconReader, MasksEveryDepthWithItsAndBits) {
    const QList<QRgb> palette{qRgb(0, 0, 0), qRgb(255, 255, 255), qRgb(255, 0, 0), qRgb(0, 0, 255)};
    QImage indices(8, 8, QImage::Format_ARGB32);
    QImage colours(8, 8, QImage::Format_ARGB32);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            // A checkerboard of entries 0 and 1 in the upper four rows and of 2 and 3 below: (1,
            // 0) gives 1, (0, 4) gives 2 and (1, 4) gives 3.
            const int index = (x + y) % 2 + (y > 3 ? 2 : 0);
            // The palette index travels in the red channel, while colours holds what the reader
            // should give back for it.
            indices.setPixel(x, y, qRgb(index, 0, 0));
            colours.setPixel(x, y, palette[index]);
        }
    struct Case {
        int bitCount;
        QImage source;
        QImage expected;
    };
    const QImage pattern = fixtures::patternImage(8, 8);
    const std::vector<Case> cases{{1, indices, colours},
                                  {4, indices, colours},
                                  {8, indices, colours},
                                  {24, pattern, pattern}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bitCount);
        const QList<QRgb> entries = c.bitCount == 1   ? palette.mid(0, 2)
                                    : c.bitCount <= 8 ? palette
                                                      : QList<QRgb>{};
        QImage source = c.source, expected = c.expected;
        // One bit cannot hold indices 2 and 3, so the lower half is redrawn with 0 and 1, in the
        // source and the expectation alike.
        if (c.bitCount == 1) // two colours only
            for (int y = 4; y < 8; ++y)
                for (int x = 0; x < 8; ++x) {
                    source.setPixel(x, y, qRgb((x + y) % 2, 0, 0));
                    expected.setPixel(x, y, palette[(x + y) % 2]);
                }
        const QByteArray image = fixtures::iconImage(
            source, BitmapLayout{40, c.bitCount, 0, {}, false, entries}, diagonalMask(8));
        const auto picture =
            pictures::readIcon(fixtures::iconFile({IconEntry{QSize(8, 8), c.bitCount, image}}));
        // Checked first, since the loop below reads pixels up to (7, 7).
        ASSERT_EQ(picture.size, QSize(8, 8));
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                ASSERT_EQ(picture.pixels.pixel(x, y),
                          x == y ? qRgba(0, 0, 0, 0) : expected.pixel(x, y))
                    << x << "," << y;
    }
}

// The same mask goes with both images. It must change nothing when the alpha channel is used, and
// must decide alone when every alpha is zero.
TEST(IconReader, UsesTheAlphaOfThirtyTwoBitImagesAndTheMaskOnlyWithoutIt) {
    QImage translucent(4, 4, QImage::Format_ARGB32);
    // Alpha runs 10, 70, 130, 190 across a row and is never zero, so a diagonal pixel cleared by
    // the mask would show.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            translucent.setPixel(x, y, qRgba(10 * x, 20 * y, 30, 60 * x + 10));
    const BitmapLayout layout{40, 32, 0, {0xFF0000, 0xFF00, 0xFF, 0xFF000000}, false, {}};
    const auto withAlpha = pictures::readIcon(fixtures::iconFile(
        {IconEntry{QSize(4, 4), 32, fixtures::iconImage(translucent, layout, diagonalMask(4))}}));
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(withAlpha.pixels.pixel(x, y), translucent.pixel(x, y)) << x << "," << y;

    QImage opaque = fixtures::patternImage(4, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            opaque.setPixel(x, y, opaque.pixel(x, y) & 0x00FFFFFF); // alpha zero throughout
    const auto masked = pictures::readIcon(fixtures::iconFile(
        {IconEntry{QSize(4, 4), 32, fixtures::iconImage(opaque, layout, diagonalMask(4))}}));
    // Masked pixels lose their colour as well as their alpha; the others become fully opaque
    // although the file stores alpha 0.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(masked.pixels.pixel(x, y), x == y ? 0u : (opaque.pixel(x, y) | 0xFF000000))
                << x << "," << y;
}

TEST(IconReader, ShowsTheLargestImageOfMostColours) {
    const QImage small = fixtures::patternImage(16, 16);
    QImage large(32, 32, QImage::Format_ARGB32);
    large.fill(qRgba(0, 128, 255, 200));
    const QByteArray small24 =
        fixtures::iconImage(small, BitmapLayout{40, 24, 0, {}, false, {}}, {});
    const QByteArray large24 = fixtures::iconImage(fixtures::patternImage(32, 32),
                                                   BitmapLayout{40, 24, 0, {}, false, {}}, {});
    // The second entry declares 8 bits though its bitmap has 24, so the declared depth sets it
    // below the third, which has the same size. The winner comes last, so taking the first entry
    // would fail. Its alpha of 200 tells it from the 24-bit images.
    const auto picture = pictures::readIcon(fixtures::iconFile({
        IconEntry{QSize(16, 16), 24, small24},
        IconEntry{QSize(32, 32), 8, large24},
        IconEntry{QSize(32, 32), 32, fixtures::encodePng(large)},
    }));
    EXPECT_EQ(picture.size, QSize(32, 32));
    EXPECT_EQ(picture.pixels.pixel(5, 7), qRgba(0, 128, 255, 200));
}

// An image that the file does not hold whole is passed over for the largest
// of the others.
TEST(IconReader, ShowsAnotherImageWhenTheLargestLiesPastTheFile) {
    const QImage small = fixtures::patternImage(16, 16);
    const QByteArray file = fixtures::iconFile({
        IconEntry{QSize(16, 16), 24,
                  fixtures::iconImage(small, BitmapLayout{40, 24, 0, {}, false, {}}, {})},
        IconEntry{QSize(48, 48), 32, fixtures::encodePng(fixtures::patternImage(48, 48))},
    });
    // Shows that the intact file yields the larger image, so the fallback below is due to the
    // patch alone.
    ASSERT_EQ(pictures::readIcon(file).size, QSize(48, 48));
    const qint64 largest = 6 + 16; // the second entry
    // Overwrites a 32-bit little-endian field of the second entry in a copy of the file: field 8
    // is the image's length and 12 its offset.
    auto patched = [&](int field, uint32_t value) {
        QByteArray bytes = file;
        for (int i = 0; i < 4; ++i)
            bytes[largest + field + i] = char(value >> (8 * i));
        return bytes;
    };
    const std::vector<std::pair<const char*, QByteArray>> cases{
        {"starts past the end", patched(12, uint32_t(file.size()) + 16)},
        {"runs past the end", patched(8, uint32_t(file.size()))},
        {"starts at the very end", patched(12, uint32_t(file.size()))},
    };
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        // The empty bound selects the full read, the other the preview. 16 x 16 fits within 200 x
        // 200, so both must give the same pixels.
        for (const QSize bound : {QSize(), QSize(200, 200)}) {
            const auto picture =
                bound.isEmpty() ? pictures::readIcon(bytes) : pictures::previewIcon(bytes, bound);
            ASSERT_EQ(picture.size, QSize(16, 16));
            EXPECT_EQ(picture.pixels.pixel(7, 9), small.pixel(7, 9));
        }
    }
}

TEST(IconReader, FindsThePixelsOfABitFieldImageAfterItsMasks) {
    // Colours that five and six bits hold exactly.
    QImage image(4, 2, QImage::Format_ARGB32);
    const QRgb colours[] = {qRgb(255, 0, 0),     qRgb(0, 255, 0),  qRgb(0, 0, 255),
                            qRgb(255, 255, 255), qRgb(0, 0, 0),    qRgb(255, 0, 255),
                            qRgb(0, 255, 255),   qRgb(255, 255, 0)};
    for (int i = 0; i < 8; ++i)
        image.setPixel(i % 4, i / 4, colours[i]);
    QImage opaque(4, 2, QImage::Format_ARGB32);
    opaque.fill(qRgb(0, 0, 0));
    // The three masks take 12 bytes after the 40-byte header. Reading pixels from the header's end
    // would shift the picture by six 16-bit pixels.
    const BitmapLayout rgb565{40, 16, 3, {0xF800, 0x07E0, 0x001F}, false, {}};
    const auto picture = pictures::readIcon(fixtures::iconFile(
        {IconEntry{QSize(4, 2), 16, fixtures::iconImage(image, rgb565, opaque)}}));
    ASSERT_EQ(picture.pixels.size(), QSize(4, 2));
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(picture.pixels.pixel(i % 4, i / 4), colours[i]) << "pixel " << i;
}

TEST(IconReader, ReadsPngImagesWhoseEntrySizeIsShort) {
    QImage image(3, 2, QImage::Format_ARGB32);
    image.fill(qRgba(1, 2, 3, 4));
    image.setPixel(2, 1, qRgb(200, 100, 0));
    QByteArray bytes = fixtures::iconFile({IconEntry{QSize(3, 2), 32, fixtures::encodePng(image)}});
    // A PNG's closing chunk takes 12 bytes. Only the low byte of the length is lowered, without a
    // borrow, so this needs that byte to be at least 12.
    bytes[14] = char(bytes[14] - 12); // the entry's size leaves out the final chunk
    const auto picture = pictures::readIcon(bytes);
    EXPECT_EQ(picture.size, QSize(3, 2));
    EXPECT_EQ(picture.pixels.pixel(0, 0), qRgba(1, 2, 3, 4));
    EXPECT_EQ(picture.pixels.pixel(2, 1), qRgb(200, 100, 0));
}

TEST(IconReader, RefusesBadDirectoriesAndImages) {
    const QByteArray image = fixtures::iconImage(fixtures::patternImage(4, 4),
                                                 BitmapLayout{40, 24, 0, {}, false, {}}, {});
    const QByteArray good = fixtures::iconFile({IconEntry{QSize(4, 4), 24, image}});
    ASSERT_EQ(iconError(good), "(loaded)");
    // Replaces as many bytes as it inserts, so later offsets stay valid. The lengths passed to
    // QByteArray keep the zero bytes, at which a plain string would end.
    auto patched = [&](int offset, QByteArray value) {
        return QByteArray(good).replace(offset, value.size(), value);
    };
    // The image starts at 22, after the header and one entry. Offset 18 is the entry's image
    // offset, set here to 65536. The bitmap's height, at 22 + 8, counts picture and mask rows
    // together, 8 for this image, so 7 cannot be halved. The PNG cut to 30 bytes ends inside the
    // checksum of its first chunk.
    const std::vector<std::pair<const char*, QByteArray>> cases{
        {"empty", QByteArray()},
        {"reserved", patched(0, QByteArray("\x01\x00", 2))},
        {"cursor type", patched(2, QByteArray("\x02\x00", 2))},
        {"no entries", patched(4, QByteArray("\x00\x00", 2))},
        {"more entries than the file holds", patched(4, QByteArray("\xFF\xFF", 2))},
        {"image beyond the end", patched(18, QByteArray("\x00\x00\x01\x00", 4))},
        {"run-length image", patched(22 + 16, QByteArray("\x01\x00\x00\x00", 4))},
        {"odd height", patched(22 + 8, QByteArray("\x07\x00\x00\x00", 4))},
        {"bad depth", patched(22 + 14, QByteArray("\x05\x00", 2))},
        {"damaged PNG",
         fixtures::iconFile({IconEntry{
             QSize(4, 4), 32, fixtures::encodePng(fixtures::patternImage(4, 4)).left(30)}})},
    };
    for (const auto& [name, bytes] : cases)
        EXPECT_EQ(iconError(bytes), "Image icône incorrecte") << name;
}

// Covers each length from nothing to one byte short. A width of 5 makes rows of 15 bytes, padded
// to 16, so cuts also fall within padding.
TEST(IconReader, RefusesEveryCutShortCopy) {
    const QByteArray file = fixtures::iconFile(
        {IconEntry{QSize(5, 3), 24,
                   fixtures::iconImage(fixtures::patternImage(5, 3),
                                       BitmapLayout{40, 24, 0, {}, false, {}}, {})}});
    for (qsizetype size = 0; size < file.size(); ++size)
        ASSERT_EQ(iconError(file.left(size)), "Image icône incorrecte") << "cut at " << size;
}

TEST(IconReader, RefusesAPngThatClaimsAHugeSize) {
    // 65536 x 65536 is 2^32 pixels, a count that wraps to 0 in 32 bits, and 16 GiB at four bytes
    // each.
    const QByteArray image = fixtures::pngClaimingSize(
        fixtures::encodePng(fixtures::patternImage(4, 4)), QSize(65536, 65536));
    EXPECT_EQ(iconError(fixtures::iconFile({IconEntry{QSize(0, 0), 32, image}})),
              "Image icône incorrecte");
}
