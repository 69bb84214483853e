// The picture an image control holds.
#include "bitmapwriter.h"
#include "jpegwriter.h"
#include "tempfiles.h"
#include "tpicture.h"

#include <gtest/gtest.h>

using pictures::PictureError;

namespace {

QByteArray smallBitmap() {
    return fixtures::bitmapFile(fixtures::patternImage(3, 2), fixtures::BitmapLayout{});
}

} // namespace

TEST(TPictureTest, StartsEmptyAndTakesEachLoadedPicture) {
    TempFiles files;
    TPicture picture;
    int changes = 0;
    picture.OnChange = [&] { ++changes; };
    EXPECT_TRUE(picture.empty());

    picture.LoadFromFile(files.write("a.bmp", smallBitmap()));
    EXPECT_FALSE(picture.empty());
    EXPECT_EQ(picture.size(), QSize(3, 2));
    EXPECT_EQ(picture.Width(), 3);
    EXPECT_EQ(picture.Height(), 2);
    EXPECT_EQ(picture.pixels().pixel(2, 1), fixtures::patternImage(3, 2).pixel(2, 1));
    EXPECT_EQ(changes, 1);

    picture.LoadFromFile(
        files.write("b.jpg", fixtures::encodeJpeg(fixtures::gradientImage(40, 30))));
    EXPECT_EQ(picture.size(), QSize(40, 30));
    EXPECT_EQ(changes, 2);
}

TEST(TPictureTest, KeepsItsPictureWhenALoadFails) {
    TempFiles files;
    TPicture picture;
    int changes = 0;
    picture.OnChange = [&] { ++changes; };
    picture.LoadFromFile(files.write("a.bmp", smallBitmap()));
    const QImage before = picture.pixels();

    for (const QString& bad :
         {files.write("b.bmp", "abc"), files.path("absente.jpg"), files.write("c.txt", "")})
        EXPECT_THROW(picture.LoadFromFile(bad), PictureError) << bad.toStdString();
    EXPECT_EQ(picture.size(), QSize(3, 2));
    EXPECT_EQ(picture.pixels(), before);
    EXPECT_EQ(changes, 1);
}
