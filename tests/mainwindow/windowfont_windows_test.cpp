// Where the system has no "Microsoft Sans Serif", as in a fresh wine prefix,
// the window's texts are drawn with Tahoma's letters, narrowed so that they
// keep the places the layout gives them. Run by tests/windows/freshprefix.sh,
// on the Windows platform, as the program runs; SCOPELUNE_TAHOMA names the
// Tahoma file against whose letters the window's are compared.
#include "windowdriver.h"

#include "tapplication.h"
#include "tlabel.h"
#include "tshape.h"

#include <QFontDatabase>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

int differingPixels(const QImage& a, const QImage& b) {
    int count = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            count += a.pixel(x, y) != b.pixel(x, y);
        }
    }
    return count;
}

TEST(WindowFont, DrawsTahomasLettersWhereMicrosoftSansSerifIsMissing) {
    ASSERT_FALSE(QFontDatabase::hasFamily(QStringLiteral("Microsoft Sans Serif")))
        << "this system has Microsoft Sans Serif";
    WindowDriver window;
    TLabel* label = window.form().Label1;
    const QImage drawn = label->grab().toImage().convertToFormat(QImage::Format_RGB32);

    // The same caption in the same size and width, in Tahoma from its own file.
    const int tahoma = QFontDatabase::addApplicationFont(qEnvironmentVariable("SCOPELUNE_TAHOMA"));
    ASSERT_GE(tahoma, 0) << "no Tahoma in " << qPrintable(qEnvironmentVariable("SCOPELUNE_TAHOMA"));
    QFont letters = label->font();
    letters.setFamilies(QFontDatabase::applicationFontFamilies(tahoma));
    QImage expected(drawn.size(), QImage::Format_RGB32);
    expected.fill(drawn.pixel(0, 0));
    QPainter painter(&expected);
    painter.setFont(letters);
    painter.setPen(label->palette().color(label->foregroundRole()));
    painter.drawText(expected.rect(), Qt::AlignLeft | Qt::AlignTop, label->text());
    painter.end();

    EXPECT_EQ(differingPixels(drawn, expected), 0)
        << "the caption is drawn in " << qPrintable(QFontInfo(label->font()).family());
    // The swatch beside the caption leaves its colon in view.
    EXPECT_LE(label->x() + label->width(), window.form().refmark->x());
}

} // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    Application->Initialize(argc, argv);
    const int result = RUN_ALL_TESTS();
    Application->Finalize();
    return result;
}
