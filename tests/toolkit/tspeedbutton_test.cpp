/*
 * Exercises a button that toggles on a left click and paints itself identically under every Qt
 * style. The fixture shows it in a window below a line edit and logs its state whenever OnClick
 * runs, which tells whether the handler ran and whether the flip came first. Looks are read from
 * grabbed images: frameOf collects the colours of the eight frame lines through colourOf, and the
 * result is compared with raised or sunken. Two further helpers recognise the checked face and
 * locate the caption.
 */
#include "messagebox.h"
#include "tcolor.h"
#include "tspeedbutton.h"

#include <QFont>
#include <QLineEdit>
#include <QStyle>
#include <QStyleFactory>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <ostream>
#include <stdexcept>

namespace {

class TSpeedButtonTest : public testing::Test {
protected:
    TSpeedButtonTest() {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(edit);
        layout->addWidget(button);
        button->setText("Etalonnage");
        // At this size the frame lines that are compared are 84 pixels long across and 27 down.
        button->setFixedSize(88, 31);
        // The window's font size, whatever the platform's default.
        QFont font = button->font();
        font.setPixelSize(11);
        button->setFont(font);
        button->OnClick = [this](TObject* sender) {
            EXPECT_EQ(sender, button);
            // Logs the state as the handler finds it, so a flip that came after OnClick would show
            // up as the opposite value.
            statesSeen.push_back(button->Down());
        };
        window.show();
        // An ASSERT macro cannot be used here, because it returns from the function with an
        // expression, which a constructor does not allow.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    QPoint centre() const { return button->rect().center(); }

    // Declared first because the two controls below take its address as their parent. As their
    // parent it also deletes them, so nothing else may.
    QWidget window;
    QLineEdit* edit = new QLineEdit(&window);
    TSpeedButton* button = new TSpeedButton(&window);
    std::vector<bool> statesSeen;
};

TEST_F(TSpeedButtonTest, EachLeftClickFlipsItBeforeOnClickRuns) {
    EXPECT_FALSE(button->Down());
    QTest::mouseClick(button, Qt::LeftButton, {}, centre());
    EXPECT_TRUE(button->Down());
    QTest::mouseClick(button, Qt::LeftButton, {}, centre());
    EXPECT_FALSE(button->Down());
    // The handler saw true on the first click and false on the second, that is, the new state each
    // time.
    EXPECT_EQ(statesSeen, (std::vector<bool>{true, false}));
}

TEST_F(TSpeedButtonTest, OtherButtonsFlipNothingAndRunNothing) {
    for (const Qt::MouseButton other : {Qt::RightButton, Qt::MiddleButton}) {
        QTest::mouseClick(button, other, {}, centre());
        EXPECT_FALSE(button->Down());
        // Repeats the click from the down state, since a button that only ever went up on such a
        // click would pass the first check.
        button->SetDown(true);
        QTest::mouseClick(button, other, {}, centre());
        EXPECT_TRUE(button->Down());
        button->SetDown(false);
    }
    EXPECT_TRUE(statesSeen.empty());
}

TEST_F(TSpeedButtonTest, AReleaseOutsideFlipsNothing) {
    QTest::mousePress(button, Qt::LeftButton, {}, centre());
    QTest::mouseMove(button, QPoint(-20, -20));
    QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(-20, -20));
    EXPECT_FALSE(button->Down());
    EXPECT_TRUE(statesSeen.empty());
}

TEST_F(TSpeedButtonTest, NeverTakesTheKeyboardFocus) {
    edit->setFocus();
    // The window system may grant the focus later, so it is waited for before the click that must
    // not take it away.
    ASSERT_TRUE(QTest::qWaitFor([&] { return edit->hasFocus(); }));
    QTest::mouseClick(button, Qt::LeftButton, {}, centre());
    EXPECT_TRUE(edit->hasFocus());
    // Tab does not stop on it either.
    QTest::keyClick(edit, Qt::Key_Tab);
    EXPECT_FALSE(button->hasFocus());
    EXPECT_EQ(button->focusPolicy(), Qt::NoFocus);
}

TEST_F(TSpeedButtonTest, SettingTheStateRunsNothing) {
    button->SetDown(true);
    EXPECT_TRUE(button->Down());
    EXPECT_TRUE(statesSeen.empty());
}

// Whether every pixel of the area is the button face or the highlight, each
// beside one of the other kind: the checked pattern.
bool showsCheckedPattern(const QImage& image, const QRect& area) {
    const QRgb face = toQColor(clBtnFace).rgb();
    const QRgb light = toQColor(clBtnHighlight).rgb();
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            // Looks one pixel to the right of the area, so the area has to end before the image's
            // last column. For the 88 pixel button the band runs from x 3 to 83 and the last pixel
            // read is 84, still clear of the bevel.
            if ((pixel != face && pixel != light) || pixel == image.pixel(x + 1, y)) {
                return false;
            }
        }
    }
    return true;
}

// The one colour of a line of pixels, or of none when they differ.
std::optional<QRgb> colourOf(const QImage& image, QPoint from, QPoint step, int length) {
    // The first pixel sets the colour and the others are compared with it; a length of 1 or less
    // just returns the first pixel's colour.
    const QRgb first = image.pixel(from);
    for (int i = 1; i < length; ++i) {
        if (image.pixel(from + i * step) != first) {
            return std::nullopt;
        }
    }
    return first;
}

// The colours of the button's frame, two pixels deep, along each edge without
// its corners; a missing one is an edge not drawn in one colour.
struct Frame {
    std::optional<QRgb> outerLeft, outerTop, innerLeft, innerTop;
    std::optional<QRgb> innerRight, innerBottom, outerRight, outerBottom;
    // Two edges without a value count as equal, but raised and sunken fill in all eight, so a
    // mixed edge never matches them.
    bool operator==(const Frame&) const = default;
};

// GoogleTest finds this function through the namespace of its argument, so it must stay in the
// same one as Frame. A failure then prints colour names, with "mixed" for an edge not in one
// colour.
void PrintTo(const Frame& frame, std::ostream* out) {
    for (const std::optional<QRgb>& line :
         {frame.outerLeft, frame.outerTop, frame.innerLeft, frame.innerTop, frame.innerRight,
          frame.innerBottom, frame.outerRight, frame.outerBottom}) {
        *out << (line ? QColor(*line).name().toStdString() : std::string("mixed")) << ' ';
    }
}

Frame frameOf(const QImage& image) {
    const int right = image.width() - 1, bottom = image.height() - 1;
    // Leaves out two pixels at either end, where the lines of neighbouring edges meet. For an 88
    // by 31 image that is x 2 to 85 and y 2 to 28.
    const int across = image.width() - 4, down = image.height() - 4;
    const QPoint ahead(1, 0), below(0, 1);
    // The values are matched to Frame's members by position only, so this order must follow their
    // declaration.
    return {colourOf(image, {0, 2}, below, down),
            colourOf(image, {2, 0}, ahead, across),
            colourOf(image, {1, 2}, below, down),
            colourOf(image, {2, 1}, ahead, across),
            colourOf(image, {right - 1, 2}, below, down),
            colourOf(image, {2, bottom - 1}, ahead, across),
            colourOf(image, {right, 2}, below, down),
            colourOf(image, {2, bottom}, ahead, across)};
}

// Two bevels of the classic family, from the outer top-left line to the outer
// bottom-right one: the system colours the toolkit resolves.
Frame bevel(TColor outer, TColor inner, TColor innerFar, TColor outerFar) {
    const QRgb o = toQColor(outer).rgb(), i = toQColor(inner).rgb();
    const QRgb f = toQColor(innerFar).rgb(), g = toQColor(outerFar).rgb();
    // Each colour is used twice: left and top share theirs, and so do right and bottom.
    return {o, o, i, i, f, f, g, g};
}
Frame raised() {
    return bevel(clBtnHighlight, clBtnFace, clBtnShadow, cl3DDkShadow);
}
// The four colours of raised in reverse order.
Frame sunken() {
    return bevel(cl3DDkShadow, clBtnShadow, clBtnFace, clBtnHighlight);
}

// The smallest rectangle holding the caption's dark pixels.
QRect captionOf(const QImage& image) {
    // Starts as a null rectangle, which Qt ignores when uniting, so the first dark pixel alone
    // sets it. It stays null when no pixel is dark enough.
    QRect box;
    // Skips the two-pixel frame, whose dark lines would otherwise be taken for the caption.
    for (int y = 2; y < image.height() - 2; ++y) {
        for (int x = 2; x < image.width() - 2; ++x) {
            if (image.pixelColor(x, y).lightness() < 80) {
                box |= QRect(x, y, 1, 1);
            }
        }
    }
    return box;
}

TEST_F(TSpeedButtonTest, UpRaisedDownSunkenInTheCheckedPatternOneLookInEveryStyle) {
    // A caption well inside the face, whatever fonts the platform has.
    button->setText("Etal");
    // A band of the face above the caption.
    const QRect face(3, 3, button->width() - 7, 3);
    QImage upBefore;
    for (const QString& name : QStyleFactory::keys()) {
        SCOPED_TRACE(name.toStdString());
        const std::unique_ptr<QStyle> style(QStyleFactory::create(name));
        // setStyle does not take ownership, so the style must stay alive while the button uses it.
        // It is taken off again at the end of each round, before the unique_ptr destroys it.
        button->setStyle(style.get());

        const QImage up = button->grab().toImage();
        EXPECT_EQ(frameOf(up), raised());
        EXPECT_EQ(colourOf(up, face.topLeft(), {1, 0}, face.width()), toQColor(clBtnFace).rgb());
        EXPECT_FALSE(showsCheckedPattern(up, face));

        button->SetDown(true);
        const QImage down = button->grab().toImage();
        EXPECT_EQ(frameOf(down), sunken());
        EXPECT_TRUE(showsCheckedPattern(down, face));
        // The same caption, sunk with the face.
        const QRect caption = captionOf(up);
        // Makes sure that a caption was really found before its shift by one pixel right and down
        // is compared.
        EXPECT_GT(caption.width(), 10);
        EXPECT_EQ(captionOf(down), caption.translated(1, 1));

        button->SetDown(false);
        EXPECT_TRUE(button->grab().toImage() == up) << "up again, it looks otherwise than at first";
        // Drawn by the button itself, the same in every style.
        if (!upBefore.isNull()) {
            EXPECT_TRUE(up == upBefore) << "it looks otherwise than in the style before";
        }
        upBefore = up;
        button->setStyle(nullptr);
    }
}

TEST_F(TSpeedButtonTest, ACaptionTooWideIsCutAtTheBevel) {
    button->setText("Etalonnage de la mesure des longueurs");
    // A caption painted over the bevel would put a second colour into one of its lines, which
    // frameOf would return as an edge without a value.
    EXPECT_EQ(frameOf(button->grab().toImage()), raised());
    button->SetDown(true);
    EXPECT_EQ(frameOf(button->grab().toImage()), sunken());
}

TEST_F(TSpeedButtonTest, HeldDownByTheMouseItSinksWithoutThePattern) {
    QTest::mousePress(button, Qt::LeftButton, {}, centre());
    const QImage held = button->grab().toImage();
    EXPECT_EQ(frameOf(held), sunken());
    // The line of 81 pixels at y 3 must be plain button face: the sunken frame comes with the
    // press, the pattern only with the down state, which the release sets.
    EXPECT_EQ(colourOf(held, {3, 3}, {1, 0}, button->width() - 7), toQColor(clBtnFace).rgb());
    QTest::mouseRelease(button, Qt::LeftButton, {}, centre());
    EXPECT_TRUE(button->Down());
}

TEST_F(TSpeedButtonTest, AnErrorInTheHandlerIsReportedAfterTheFlip) {
    std::vector<MessageBoxRequest> shown;
    const MessageBoxHook previous = setMessageBoxHook([&](const MessageBoxRequest& request) {
        shown.push_back(request);
        return MessageResult::Ok;
    });
    button->OnClick = [](TObject*) { throw std::runtime_error("Etalonnage impossible"); };
    QTest::mouseClick(button, Qt::LeftButton, {}, centre());
    // Put back before the checks, because a failing ASSERT leaves the test at once and the hook
    // refers to the local list shown.
    setMessageBoxHook(previous);

    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, "Etalonnage impossible.");
    // The exception does not undo the flip.
    EXPECT_TRUE(button->Down());
}

} // namespace
