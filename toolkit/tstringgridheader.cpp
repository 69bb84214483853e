#include "tstringgridheader.h"

#include "tcolor.h"

#include <QPainter>

namespace {
// Room between a cell's top-left corner and its text, as in the data cells.
constexpr int textMargin = 2;
} // namespace

TStringGridHeader::TStringGridHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {
    setSectionsClickable(false);
    setSectionsMovable(false);
    setHighlightSections(false);
    setMinimumSectionSize(0);
    setSectionResizeMode(QHeaderView::Fixed);
    setStretchLastSection(false);
}

void TStringGridHeader::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const {
    painter->save();
    painter->fillRect(rect, toQColor(clLime));
    // The grid line lies on the right and bottom edge of each cell.
    painter->setPen(toQColor(clBlack));
    painter->drawLine(rect.topRight(), rect.bottomRight());
    painter->drawLine(rect.bottomLeft(), rect.bottomRight());
    const QRect textArea = rect.adjusted(textMargin, 0, -1, -1);
    painter->setClipRect(textArea);
    painter->setPen(toQColor(clWindowText));
    painter->drawText(textArea, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                      model() ? model()->headerData(logicalIndex, orientation()).toString()
                              : QString());
    painter->restore();
}

QSize TStringGridHeader::sectionSizeFromContents(int logicalIndex) const {
    // The cells have the grid's sizes whatever their text. Qt would measure the
    // text in bold, loading a font that nothing here draws with.
    return {sectionSize(logicalIndex), height()};
}
