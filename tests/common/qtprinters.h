#pragma once

// How a failing test shows Qt's texts: the text itself in double quotes, as
// GoogleTest shows a std::string, where it would otherwise print the bytes of
// each character ("2-byte object <46-00>"). Every file of the tests is compiled
// with this header included first (tests/CMakeLists.txt), so that no test can
// miss it; it declares nothing where Qt's headers are not on the include path.
#if __has_include(<QString>)

#include <QString>
#include <QStringList>

#include <ostream>

inline void PrintTo(const QString& text, std::ostream* out) {
    QString shown;
    shown.reserve(text.size() + 2);
    shown += u'"';
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'"':
            shown += QLatin1String("\\\"");
            break;
        case u'\\':
            shown += QLatin1String("\\\\");
            break;
        case u'\n':
            shown += QLatin1String("\\n");
            break;
        case u'\r':
            shown += QLatin1String("\\r");
            break;
        case u'\t':
            shown += QLatin1String("\\t");
            break;
        default:
            // Other control characters would be invisible or move the cursor.
            if (c.category() == QChar::Other_Control) {
                shown += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
            } else {
                shown += c;
            }
        }
    }
    shown += u'"';
    const QByteArray bytes = shown.toUtf8();
    out->write(bytes.constData(), bytes.size());
}

inline void PrintTo(const QStringList& texts, std::ostream* out) {
    if (texts.isEmpty()) {
        *out << "{}";
        return;
    }
    *out << "{ ";
    for (qsizetype i = 0; i < texts.size(); ++i) {
        if (i > 0) {
            *out << ", ";
        }
        PrintTo(texts[i], out);
    }
    *out << " }";
}

#endif
