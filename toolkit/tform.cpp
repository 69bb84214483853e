/*
 * Builds a window from a vertical layout: a scroll area holding the client widget, with docked
 * controls below it. SetPlacement records the design size, and SetAnchors records the geometry
 * each control has at that moment. Resizes of the client or the viewport reach applyAnchors
 * through the event filter. It computes each place from the recorded geometry and not from the
 * current one, so repeated resizing adds up no error.
 */
#include "tform.h"

#include "errorreport.h"
#include "tcolor.h"
#include "windowfont.h"

#include <QEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

TForm::TForm(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint),
      layout_(new QVBoxLayout(this)), scroller_(new QScrollArea(this)), client_(new QWidget) {
    QPalette colours = palette();
    colours.setColor(QPalette::Window, toQColor(clBtnFace));
    colours.setColor(QPalette::WindowText, toQColor(clWindowText));
    setPalette(colours);
    setAutoFillBackground(true);
    setFont(windowFont());

    // A sizeable border without minimum or maximum size: the layout must not
    // impose the minimum of its contents on the window.
    layout_->setSizeConstraint(QLayout::SetNoConstraint);
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(0);
    layout_->addWidget(scroller_, 1);

    scroller_->setFrameShape(QFrame::NoFrame);
    scroller_->setFocusPolicy(Qt::NoFocus);
    scroller_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroller_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The client follows the viewport's size but never shrinks below its minimum height, which
    // SetAnchors sets; below that the vertical scroll bar appears.
    scroller_->setWidgetResizable(true);
    // The scroll area takes ownership of client_, which was made without a parent.
    scroller_->setWidget(client_);
    client_->setAutoFillBackground(true);
    client_->installEventFilter(this);
    // Once the client is held at its minimum height, a shorter window resizes only the viewport,
    // and bottom anchors depend on that height.
    scroller_->viewport()->installEventFilter(this);
}

void TForm::SetPlacement(int left, int top, int clientWidth, int clientHeight) {
    designWidth_ = clientWidth;
    designHeight_ = clientHeight;
    // Docked controls take their share first: a client height of 400 with 20 docked leaves 380 to
    // the scrolled part.
    client_->resize(clientWidth, clientHeight - dockedHeight());
    resize(clientWidth, clientHeight);
    move(left, top);
}

void TForm::AlignBottom(QWidget* control) {
    control->setParent(this);
    control->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    // The height the control has now is pinned, so it must be sized before docking. The ignored
    // horizontal policy lets the layout stretch it across the window.
    control->setFixedHeight(control->height());
    layout_->addWidget(control);
    docked_.push_back(control);
    client_->resize(designWidth_, designHeight_ - dockedHeight());
}

int TForm::dockedHeight() const {
    int height = 0;
    for (const QWidget* control : docked_) {
        height += control->height();
    }
    return height;
}

void TForm::SetAnchors(QWidget* control, TAnchors anchors) {
    anchored_.push_back({control, anchors, control->geometry()});
    // The scrolled part must hold every control that keeps its height.
    int neededHeight = 0;
    for (const Anchored& item : anchored_) {
        if (!(item.anchors & akBottom)) {
            // QRect::bottom() is top + height - 1, hence the 1: top 10 and height 20 give bottom
            // 29 and need 30.
            neededHeight = std::max(neededHeight, item.designGeometry.bottom() + 1);
        }
    }
    client_->setMinimumHeight(neededHeight);
}

void TForm::applyAnchors() {
    // Distances are kept to the edges of the visible client area, the docked
    // controls included, as the layout gives them; scrolling moves every
    // control alike.
    const int grownWidth = client_->width() - designWidth_;
    // The viewport is measured because the client stops shrinking at its minimum height. With a
    // design height of 400, 20 docked and a viewport of 430, the growth is 430 + 20 - 400 = 50; a
    // shorter window gives a negative value.
    const int grownHeight = scroller_->viewport()->height() + dockedHeight() - designHeight_;
    for (const Anchored& item : anchored_) {
        QRect place = item.designGeometry;
        if (item.anchors & akRight) {
            if (item.anchors & akLeft) {
                place.setWidth(place.width() + grownWidth);
            } else {
                place.moveLeft(place.left() + grownWidth);
            }
        }
        if (item.anchors & akBottom) {
            if (item.anchors & akTop) {
                place.setHeight(place.height() + grownHeight);
            } else {
                place.moveTop(place.top() + grownHeight);
            }
        }
        item.control->setGeometry(place);
    }
}

bool TForm::eventFilter(QObject* watched, QEvent* event) {
    if ((watched == client_ || watched == scroller_->viewport()) &&
        event->type() == QEvent::Resize) {
        applyAnchors();
    }
    return QWidget::eventFilter(watched, event);
}

void TForm::DoCreate() {
    runHandler([this] {
        if (OnCreate) {
            OnCreate(this);
        }
    });
}
