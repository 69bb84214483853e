#pragma once

#include "emfwriter.h"

#include <QByteArray>
#include <QPainter>

#include <functional>
#include <vector>

// Kinds of record whose price is known from the reader's documented prices
// (pictures/metafile/workprices.h), its points included: what a file of them
// may hold, for the tests at the limit of the allowance and for the dearest
// files the benchmark times.
struct PricedRecord {
    const char* name;
    std::function<void(EmfWriter&)> setUp;
    std::function<void(EmfWriter&)> record;
    double price;
    // The same as `count` records, given to Qt's painter directly.
    std::function<void(QPainter&, int count)> paint;
};

std::vector<PricedRecord> pricedRecords();

// A picture of 2000 x 2000: the set-up, `count` records, then the marker of
// the sample metafiles; first a comment of `padding` bytes, which costs as
// little as any record and adds its bytes to the allowance.
QByteArray fileOfRecords(const PricedRecord& kind, int count, int padding = 0);

// How many records a file may hold for its allowance, which grows with the
// bytes they add.
double recordsAtTheLimit(const PricedRecord& kind, int padding = 0);

// A bitmap header of the records that decode bitmaps claims this square,
// with far too few bits to be decoded.
inline constexpr int claimedSide = 2048;
