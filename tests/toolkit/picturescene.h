#pragma once

#include "pictures/picture.h"
#include "timage.h"
#include "tscrollbox.h"
#include "tshape.h"

#include <QPushButton>
#include <QTest>
#include <QWidget>

#include <vector>

// What a mouse handler received.
struct MouseCall {
    TMouseButton button = mbLeft;
    TShiftState shift;
    int x = 0;
    int y = 0;
};

// A picture view as the window lays it out: a scroll box holding the picture
// area, the circle, the rubber band and markers stacked above it in that order,
// and a button beside the box as some other control.
struct PictureScene {
    QWidget window;
    TScrollBox* box = new TScrollBox(&window);
    TImage* pic = new TImage(box);
    TShape* cercle = new TShape(box);
    TShape* rectsel = new TShape(box);
    QPushButton* elsewhere = new QPushButton("autre", &window);

    std::vector<MouseCall> downs, moves, ups;

    PictureScene() {
        window.resize(800, 560);
        box->setGeometry(0, 1, 650, 516);
        pic->setGeometry(0, 0, pictures::visibleLimit, pictures::visibleLimit);
        cercle->SetShape(stCircle);
        cercle->SetPen({clLime, psSolid, 1});
        cercle->SetBrush({clWhite, bsClear});
        cercle->SetBounds(625, 371, 10, 10);
        cercle->hide();
        rectsel->SetShape(stRectangle);
        rectsel->SetPen({clYellow, psDot, 1});
        rectsel->SetBrush({clWhite, bsClear});
        rectsel->SetBounds(579, 489, 26, 7);
        rectsel->hide();
        elsewhere->setGeometry(660, 20, 100, 30);
        pic->OnMouseDown = [this](TObject*, TMouseButton b, TShiftState s, int x, int y) {
            downs.push_back({b, s, x, y});
        };
        pic->OnMouseMove = [this](TObject*, TShiftState s, int x, int y) {
            moves.push_back({mbLeft, s, x, y});
        };
        pic->OnMouseUp = [this](TObject*, TMouseButton b, TShiftState s, int x, int y) {
            ups.push_back({b, s, x, y});
        };
        window.show();
        [[maybe_unused]] const bool exposed = QTest::qWaitForWindowExposed(&window);
    }

    // A 3 x 3 marker centred on a view point, created above everything before it.
    TShape* addMarker(QPoint centre, TColor colour = clYellow) {
        auto* marker = new TShape(&window);
        marker->SetShape(stCircle);
        marker->SetBrushColor(colour);
        marker->SetHeight(3);
        marker->SetWidth(3);
        marker->SetPenColor(colour);
        marker->SetParentControl(box);
        marker->SetBounds(centre.x() - 1, centre.y() - 1, 3, 3);
        return marker;
    }

    // A point of the view, given in the view's coordinates, as a point of the picture.
    QPoint onPic(QPoint view) const { return view + box->scrollPosition(); }
};
