/*
 * Gives GoogleTest readable forms of Qt values: a string in quotes, a list in braces with its
 * items unquoted, a size as 200x150.
 */
#pragma once

#include <QSize>
#include <QString>
#include <QStringList>

#include <ostream>

// Readable values in the messages of failed checks.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

inline void PrintTo(const QStringList& texts, std::ostream* out) {
    *out << '{' << texts.join(", ").toStdString() << '}';
}

inline void PrintTo(const QSize& size, std::ostream* out) {
    *out << size.width() << 'x' << size.height();
}
