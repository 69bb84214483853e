// Regions as files give them: rectangles in any order, and combinations that
// may hold far more rectangles than either region.
#include "pictures/metafile/regions.h"

#include <gtest/gtest.h>

#include <random>

using namespace pictures::metafile;

namespace {

std::vector<QRect> randomRects(std::mt19937& random, int count) {
    std::vector<QRect> rects;
    for (int i = 0; i < count; ++i) {
        rects.emplace_back(int(random() % 200), int(random() % 200), 1 + int(random() % 60),
                           1 + int(random() % 60));
    }
    return rects;
}

QRegion oneByOne(const std::vector<QRect>& rects) {
    QRegion region;
    for (const QRect& r : rects) {
        region += r;
    }
    return region;
}

} // namespace

TEST(RegionOfRects, CoversWhatTheRectanglesCoverWhateverTheirOrder) {
    std::mt19937 random(7);
    for (int round = 0; round < 50; ++round) {
        const std::vector<QRect> rects = randomRects(random, 1 + round);
        const auto region = regionOfRects(rects, 1'000'000);
        ASSERT_TRUE(region);
        EXPECT_EQ(*region, oneByOne(rects)) << "round " << round;
    }
    EXPECT_EQ(*regionOfRects({}, 10), QRegion());
}

TEST(RegionOfRects, RefusesAUnionOfMoreRectanglesThanAllowed) {
    // Rows and columns crossing: about a rectangle for each crossing.
    std::vector<QRect> rects;
    for (int i = 0; i < 40; ++i) {
        rects.emplace_back(0, 4 * i, 400, 2);
        rects.emplace_back(4 * i, 0, 2, 400);
    }
    const QRegion whole = oneByOne(rects);
    EXPECT_TRUE(regionOfRects(rects, 4 * whole.rectCount()));
    EXPECT_FALSE(regionOfRects(rects, whole.rectCount() / 4));
}

TEST(CombinationBound, HoldsEveryCombinationOfTheTwo) {
    std::mt19937 random(11);
    for (int round = 0; round < 100; ++round) {
        const QRegion a = oneByOne(randomRects(random, 1 + round % 20));
        const QRegion b = oneByOne(randomRects(random, 1 + round % 13));
        const qint64 bound = combinationBound(a, b);
        for (const QRegion& combined :
             {a.united(b), a.intersected(b), a.subtracted(b), b.subtracted(a), a.xored(b)}) {
            EXPECT_LE(combined.rectCount(), bound) << "round " << round;
        }
    }
}

TEST(CombinationBound, CountsTheRectanglesOfBothOnEachStretchOfRows) {
    // 10 rows of one rectangle over 20 columns: on each of the 20 stretches
    // (10 rows, 10 gaps between and below them), the 20 columns, and on the
    // 10 rows their own rectangle.
    QRegion rows, columns;
    for (int i = 0; i < 10; ++i) {
        rows += QRect(0, 2 * i, 100, 1);
    }
    for (int i = 0; i < 20; ++i) {
        columns += QRect(2 * i, 0, 1, 20);
    }
    EXPECT_EQ(combinationBound(rows, columns), 20 * 20 + 10);
    EXPECT_EQ(combinationBound(QRegion(0, 0, 5, 5), QRegion(0, 10, 5, 5)), 2);
}
