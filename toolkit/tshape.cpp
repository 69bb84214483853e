/*
 * Draws a rectangle or circle as a widget that can lie over a picture and take mouse presses. The
 * position is stored in parent coordinates, while callers read and set it in view coordinates; the
 * scroll offset of a holding box is the difference between the two. The bounds setters meet in
 * SetBounds, which stores the signed values, and place turns them into the widget's real geometry.
 * Changes to shape, pen or brush only store the value and ask for a repaint.
 */
#include "tshape.h"

#include "cursors.h"
#include "errorreport.h"
#include "tscrollbox.h"

#include <QMouseEvent>
#include <QPainter>

#include <cstdlib>

TShape::TShape(QWidget* parent) : QWidget(TScrollBox::childParent(parent)) {
    SetControlCursor(this, crArrow);
    place();
    // Shown by default, also when made in a window already on screen.
    setVisible(parentWidget() != nullptr);
}

void TShape::SetShape(TShapeType shape) {
    shape_ = shape;
    update();
}

void TShape::SetPen(const TPen& pen) {
    pen_ = pen;
    update();
}

void TShape::SetPenColor(TColor color) {
    pen_.Color = color;
    update();
}

void TShape::SetBrush(const TBrush& brush) {
    brush_ = brush;
    update();
}

void TShape::SetBrushColor(TColor color) {
    brush_.Color = color;
    update();
}

int TShape::Left() const {
    return contentLeft_ - scrollOffset().x();
}

int TShape::Top() const {
    return contentTop_ - scrollOffset().y();
}

// Top() gives a view coordinate and SetBounds adds the same offset back, so the stored top stays
// as it was.
void TShape::SetLeft(int left) {
    SetBounds(left, Top(), width_, height_);
}

void TShape::SetTop(int top) {
    SetBounds(Left(), top, width_, height_);
}

void TShape::SetWidth(int width) {
    SetBounds(Left(), Top(), width, height_);
}

void TShape::SetHeight(int height) {
    SetBounds(Left(), Top(), width_, height);
}

// With the box scrolled 30 to the right, a left of 10 is stored as 40. After scrolling on to 50
// the stored value is still 40 and Left() reports -10.
void TShape::SetBounds(int left, int top, int width, int height) {
    const QPoint offset = scrollOffset();
    contentLeft_ = left + offset.x();
    contentTop_ = top + offset.y();
    width_ = width;
    height_ = height;
    place();
}

// Position and visibility are read before setParent, which hides the widget and may change which
// scroll offset applies. SetBounds then stores the same view position against the new parent's
// offset.
void TShape::SetParentControl(QWidget* parent) {
    const int left = Left();
    const int top = Top();
    const bool visible = Visible();
    setParent(TScrollBox::childParent(parent));
    SetBounds(left, top, width_, height_);
    setVisible(visible);
}

QPoint TShape::scrollOffset() const {
    const TScrollBox* box = TScrollBox::holding(parentWidget());
    return box ? box->scrollPosition() : QPoint();
}

// Qt geometry cannot have a negative size, so a negative width or height moves the edge instead: a
// left of 100 with a width of -20 becomes a widget at 80, 20 wide. The signed values stay
// untouched in the fields.
void TShape::place() {
    const int left = width_ < 0 ? contentLeft_ + width_ : contentLeft_;
    const int top = height_ < 0 ? contentTop_ + height_ : contentTop_;
    setGeometry(left, top, std::abs(width_), std::abs(height_));
    // An empty or inverted shape lets presses through to what lies below.
    setAttribute(Qt::WA_TransparentForMouseEvents, width_ <= 0 || height_ <= 0);
    update();
}

void TShape::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRect area = rect();
    if (area.isEmpty()) {
        return;
    }
    if (shape_ == stCircle) {
        paintCircle(painter, area);
    } else {
        paintRectangle(painter, area);
    }
}

// Pixel by pixel, so that small circles come out as the toolkit draws them: a
// pixel belongs to the ellipse inscribed in the rectangle when its centre does,
// and to the outline when it is within the pen's width of the edge. A 3 x 3
// circle is thus a solid dot.
void TShape::paintCircle(QPainter& painter, const QRect& area) const {
    const double rx = area.width() / 2.0;
    const double ry = area.height() / 2.0;
    const int penWidth = std::max(pen_.Width, 0);
    const double innerRx = rx - penWidth;
    const double innerRy = ry - penWidth;
    // The check for radii above 0 prevents a division by zero and keeps a negative radius from
    // passing once squared. A pen wider than the radius thus leaves no interior: in a 6 x 6 area a
    // width of 4 gives an inner radius of -1, and the whole ellipse is outline.
    const auto inside = [](double dx, double dy, double radiusX, double radiusY) {
        return radiusX > 0 && radiusY > 0 &&
               (dx * dx) / (radiusX * radiusX) + (dy * dy) / (radiusY * radiusY) <= 1.0;
    };
    const QColor outline = toQColor(pen_.Color);
    const QColor fill = toQColor(brush_.Color);
    int outlineIndex = 0;
    for (int y = 0; y < area.height(); ++y) {
        for (int x = 0; x < area.width(); ++x) {
            // Measured from the pixel's centre. In a 65 x 65 circle with a pen of 1, the middle
            // row has dx = -32 at x = 0, beyond the inner radius of 31.5, so it is outline; x = 1
            // has -31 and is filled.
            const double dx = x + 0.5 - rx;
            const double dy = y + 0.5 - ry;
            if (!inside(dx, dy, rx, ry)) {
                continue;
            }
            if (!inside(dx, dy, innerRx, innerRy)) {
                // Dots are counted over outline pixels in scan order, row by row, not around the
                // edge. Three are drawn and the next three left out; a solid pen does not advance
                // the count.
                const bool dotOn = pen_.Style == psSolid || (outlineIndex++ / 3) % 2 == 0;
                if (penWidth > 0 && dotOn) {
                    painter.fillRect(x, y, 1, 1, outline);
                }
            } else if (brush_.Style == bsSolid) {
                painter.fillRect(x, y, 1, 1, fill);
            }
        }
    }
}

void TShape::paintRectangle(QPainter& painter, const QRect& area) const {
    const int penWidth = std::max(pen_.Width, 0);
    if (brush_.Style == bsSolid) {
        // The fill stops short of the outline, so gaps in a dotted pen show what lies behind the
        // shape, not the brush colour.
        painter.fillRect(area.adjusted(penWidth, penWidth, -penWidth, -penWidth),
                         toQColor(brush_.Color));
    }
    if (penWidth == 0) {
        return;
    }
    QPen pen(toQColor(pen_.Color));
    pen.setWidth(penWidth);
    pen.setJoinStyle(Qt::MiterJoin);
    pen.setCapStyle(Qt::FlatCap);
    if (pen_.Style == psDot) {
        // Three pixels on, three off, as the toolkit's dotted pen.
        pen.setDashPattern({3.0, 3.0});
    }
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // Qt centres a pen on its path, so the path is moved in by half the width to keep the outline
    // within the widget. A pen of 1 on a width of 65 runs from 0.5 to 64.5.
    const double half = penWidth / 2.0;
    painter.drawRect(QRectF(area).adjusted(half, half, -half, -half));
}

void TShape::mousePressEvent(QMouseEvent* event) {
    // Accepted even when no handler is set, since Qt passes an ignored press on to the parent
    // widget.
    event->accept();
    TMouseButton button;
    if (OnMouseDown && toMouseButton(event->button(), button)) {
        const QPoint at = event->position().toPoint();
        runHandler([&] { OnMouseDown(this, button, toShiftState(*event), at.x(), at.y()); });
    }
}
