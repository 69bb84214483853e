#pragma once

#include <QSize>

#include <ostream>

// Readable values in the messages of failed checks; Qt's texts are shown by
// tests/common/qtprinters.h, which every test file gets.
inline void PrintTo(const QSize& size, std::ostream* out) {
    *out << size.width() << 'x' << size.height();
}
