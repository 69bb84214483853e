// The measurement limit through the window: every measurement the registry
// allows gets its row and its dot, the last dot takes a press as every other
// does, and the measurement after it is refused with the notice.
#include "windowdriver.h"

#include "measurementlimits.h"
#include "measurements.h"
#include "timage.h"
#include "tshape.h"
#include "tstatusbar.h"
#include "tstringgrid.h"

#include <QImage>
#include <QPixmap>

#include <gtest/gtest.h>

namespace {

// Release points on a grid 12 pixels apart, in the part of the picture shown
// at start; each press lies 5 and 6 pixels before its release point, clear of
// every earlier dot.
QPoint releasePoint(int measurement) {
    const int k = measurement - 1;
    return {20 + 12 * (k % 40), 20 + 12 * (k / 40)};
}

void makeMeasurement(WindowDriver& window, int measurement) {
    const QPoint to = releasePoint(measurement);
    window.drag(to - QPoint(5, 6), to);
}

QColor shownAt(TForm1& form, QPoint at) {
    return QColor(form.pic->parentWidget()->grab(QRect(at, QSize(1, 1))).toImage().pixel(0, 0));
}

TEST(MeasurementLimit, TheLastMeasurementGetsItsDotAndTheNextIsRefused) {
    constexpr int last = measure::markerCapacity;
    WindowDriver window;
    TForm1& form = window.form();
    for (int measurement = 1; measurement <= last; ++measurement) {
        makeMeasurement(window, measurement);
    }

    ASSERT_EQ(form.measurements().lastrow(), last);
    const QPoint lastPoint = releasePoint(last);
    EXPECT_EQ(form.gril->Cells(0, last), QString::number(lastPoint.x()));
    EXPECT_EQ(form.gril->Cells(3, last), QString::number(last));
    const std::vector<TShape*> markers = window.markers();
    ASSERT_EQ(markers.size(), std::size_t(last)) << "a measurement got no dot";
    for (int measurement = 1; measurement <= last; ++measurement) {
        const TShape* dot = markers[std::size_t(measurement - 1)];
        const QPoint centre = releasePoint(measurement);
        ASSERT_TRUE(dot->Visible()) << "dot " << measurement;
        ASSERT_EQ(QRect(dot->Left(), dot->Top(), dot->Width(), dot->Height()),
                  QRect(centre - QPoint(1, 1), QSize(3, 3)))
            << "dot " << measurement;
    }
    EXPECT_EQ(shownAt(form, lastPoint), QColor(255, 255, 0));
    EXPECT_EQ(form.bar->PanelText(2), QStringLiteral("%1 cratères").arg(last));

    // The last dot asks before deleting, as every dot does; kept.
    TShape* lastDot = markers.back();
    window.answerNext(MessageResult::Cancel);
    window.press(lastDot, {1, 1});
    window.release(lastDot, {1, 1});
    ASSERT_EQ(window.boxes().size(), 1u);
    EXPECT_EQ(window.boxes().back().text, QStringLiteral("Voulez-vous supprimer cette mesure?..."));
    EXPECT_EQ(window.boxes().back().caption, QStringLiteral("suppression"));
    EXPECT_EQ(form.measurements().lastrow(), last);

    // One more is refused and told, with the limit in the notice.
    makeMeasurement(window, last + 1);
    ASSERT_EQ(window.boxes().size(), 2u);
    const MessageBoxRequest& notice = window.boxes().back();
    EXPECT_EQ(notice.text, QStringLiteral("Nombre maximal de mesures atteint (%1).").arg(last));
    EXPECT_EQ(notice.caption, QStringLiteral("Scopelune"));
    EXPECT_EQ(notice.buttons, MessageButtons::Ok);
    EXPECT_EQ(notice.icon, MessageIcon::None);
    EXPECT_EQ(form.measurements().lastrow(), last);
    EXPECT_EQ(form.gril->Cells(0, last + 1), QString());
    EXPECT_EQ(window.markers().size(), std::size_t(last));
    EXPECT_NE(shownAt(form, releasePoint(last + 1)), QColor(255, 255, 0));
    EXPECT_FALSE(form.rectsel->Visible());
    EXPECT_TRUE(lastDot->Visible());
    EXPECT_EQ(form.bar->PanelText(2), QStringLiteral("%1 cratères").arg(last));
}

} // namespace
