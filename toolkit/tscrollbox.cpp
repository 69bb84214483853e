/*
 * Keeps a picture and its overlays on one content widget in a Qt scroll area and sizes that widget
 * to the images on it. An event filter on the content widget and on children added to it makes an
 * added, removed, moved or resized child lead to a new fit. childParent leads from a box to the
 * content widget, and holding leads back.
 */
#include "tscrollbox.h"

#include "timage.h"

#include <QChildEvent>
#include <QEvent>
#include <QScrollBar>

#include <algorithm>

TScrollBox::TScrollBox(QWidget* parent) : QScrollArea(parent), content_(new QWidget) {
    setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
    setWidgetResizable(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    horizontalScrollBar()->setTracking(true);
    verticalScrollBar()->setTracking(true);
    setFocusPolicy(Qt::NoFocus);
    content_->resize(0, 0);
    content_->installEventFilter(this);
    setWidget(content_);
}

int TScrollBox::HorzScrollBarPosition() const {
    return horizontalScrollBar()->value();
}

int TScrollBox::VertScrollBarPosition() const {
    return verticalScrollBar()->value();
}

void TScrollBox::SetHorzScrollBarPosition(int position) {
    horizontalScrollBar()->setValue(position);
}

void TScrollBox::SetVertScrollBarPosition(int position) {
    verticalScrollBar()->setValue(position);
}

QWidget* TScrollBox::childParent(QWidget* parent) {
    if (auto* box = qobject_cast<TScrollBox*>(parent)) {
        return box->content();
    }
    return parent;
}

TScrollBox* TScrollBox::holding(const QWidget* content) {
    if (!content || !content->parentWidget()) {
        return nullptr;
    }
    // setWidget puts the content on the viewport, whose parent is the box, so the box is two
    // levels up. The comparison rules out other widgets at that depth.
    auto* box = qobject_cast<TScrollBox*>(content->parentWidget()->parentWidget());
    return box && box->content() == content ? box : nullptr;
}

bool TScrollBox::eventFilter(QObject* watched, QEvent* event) {
    if (watched == content_) {
        if (event->type() == QEvent::ChildAdded || event->type() == QEvent::ChildRemoved) {
            if (event->type() == QEvent::ChildAdded) {
                // A child under construction is not yet a TImage here, so the fit below passes it
                // over; its later Move or Resize, seen through this filter, brings it in.
                static_cast<QChildEvent*>(event)->child()->installEventFilter(this);
            }
            fitContent();
        }
    } else if (watched->parent() == content_ &&
               (event->type() == QEvent::Resize || event->type() == QEvent::Move)) {
        fitContent();
    }
    return QScrollArea::eventFilter(watched, event);
}

// The scrolled area is the extent of the images on it; overlays do not widen it.
void TScrollBox::fitContent() {
    QRect extent(0, 0, 0, 0);
    for (QObject* child : content_->children()) {
        if (auto* image = qobject_cast<TImage*>(child)) {
            extent = extent.united(image->geometry());
        }
    }
    // QRect's right edge is the last pixel inside, hence the added 1: an image of 300 x 200 at
    // (10, 20) ends at 309 and 219 and gives 310 x 220. Without images the result is 0 x 0.
    const QSize size(std::max(0, extent.right() + 1), std::max(0, extent.bottom() + 1));
    if (size != content_->size()) {
        content_->resize(size);
    }
}
