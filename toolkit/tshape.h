#pragma once

#include "events.h"
#include "tcolor.h"

#include <QWidget>

enum TShapeType { stRectangle, stCircle };
enum TPenStyle { psSolid, psDot };
enum TBrushStyle { bsSolid, bsClear };

struct TPen {
    TColor Color = clBlack;
    TPenStyle Style = psSolid;
    int Width = 1;
};

struct TBrush {
    TColor Color = clWhite;
    TBrushStyle Style = bsSolid;
};

// A circle or rectangle drawn with an outline and a fill. Placed with signed
// bounds: Left and Top in view coordinates when its parent is a TScrollBox, else
// in its parent's coordinates; Width and Height are kept as set, negative ones
// included. A shape whose width or height is not above 0 takes no mouse press;
// with a negative size it is drawn over the normalised rectangle.
// A press on a shown shape fires OnMouseDown (any button) and never reaches
// the controls below.
class TShape : public QWidget {
    Q_OBJECT

public:
    // A TScrollBox as parent places the shape on the box's content.
    explicit TShape(QWidget* parent = nullptr);

    TShapeType Shape() const { return shape_; }
    void SetShape(TShapeType shape);
    const TPen& Pen() const { return pen_; }
    void SetPen(const TPen& pen);
    void SetPenColor(TColor color);
    const TBrush& Brush() const { return brush_; }
    void SetBrush(const TBrush& brush);
    void SetBrushColor(TColor color);

    int Left() const;
    int Top() const;
    int Width() const { return width_; }
    int Height() const { return height_; }
    void SetLeft(int left);
    void SetTop(int top);
    void SetWidth(int width);
    void SetHeight(int height);
    void SetBounds(int left, int top, int width, int height);

    // Whether the shape is shown once its parent is; a new shape is.
    bool Visible() const { return !(isHidden() && testAttribute(Qt::WA_WState_ExplicitShowHide)); }

    // Moves the shape under another parent (a TScrollBox places it on its content),
    // on top of that parent's other children, keeping its view position.
    void SetParentControl(QWidget* parent);

    TMouseEvent OnMouseDown;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QPoint scrollOffset() const;
    void place();
    void paintCircle(QPainter& painter, const QRect& area) const;
    void paintRectangle(QPainter& painter, const QRect& area) const;

    TShapeType shape_ = stRectangle;
    TPen pen_;
    TBrush brush_;
    // Position on the parent (content position for a box child), signed size.
    int contentLeft_ = 0;
    int contentTop_ = 0;
    int width_ = 65;
    int height_ = 65;
};
