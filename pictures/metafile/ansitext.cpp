/*
 * Turns bytes in a font's legacy character set into a QString. The bytes are cut at the first
 * zero, then decoded by Qt's converter for the set's code page; a set with no entry, or one whose
 * converter Qt lacks, goes through the built-in page 1252 table instead, so the caller gets text
 * either way.
 */
#include "ansitext.h"

#include <QStringDecoder>

namespace pictures::metafile {

namespace {

// Code page 1252 differs from Latin-1 only in 0x80..0x9F; undefined codes keep
// their Latin-1 value.
constexpr char16_t windows1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Null sends the caller to the page 1252 table. The names are looked up by Qt at run time, so a
// name returned here may still have no converter.
const char* codePageOf(int charset) {
    switch (charset) {
    case 77:
        return "macintosh";
    case 128:
        return "Shift_JIS";
    case 129:
        return "windows-949";
    case 134:
        return "GBK";
    case 136:
        return "Big5";
    case 161:
        return "windows-1253";
    case 162:
        return "windows-1254";
    case 163:
        return "windows-1258";
    case 177:
        return "windows-1255";
    case 178:
        return "windows-1256";
    case 186:
        return "windows-1257";
    case 204:
        return "windows-1251";
    case 222:
        return "windows-874";
    case 238:
        return "windows-1250";
    default:
        return nullptr;
    }
}

QString decodeWindows1252(const char* data, qsizetype size) {
    QString text;
    text.reserve(size);
    for (qsizetype i = 0; i < size; ++i) {
        const auto byte = static_cast<unsigned char>(data[i]);
        // 0x80 takes entry 0 of the table, U+20AC, while 0xE9 lies outside it and becomes U+00E9
        // unchanged.
        text.append(byte >= 0x80 && byte < 0xA0 ? QChar(windows1252High[byte - 0x80])
                                                : QChar(byte));
    }
    return text;
}

} // namespace

QString decodeAnsi(const char* data, qsizetype size, int charset) {
    // Texts and face names end at their first zero byte, if they have one.
    for (qsizetype i = 0; i < size; ++i) {
        // Cutting before decoding cannot split a character: in the double-byte pages above, zero
        // is not a valid second byte.
        if (data[i] == 0) {
            size = i;
            break;
        }
    }
    if (const char* codePage = codePageOf(charset)) {
        QStringDecoder decoder(codePage);
        if (decoder.isValid()) {
            return decoder.decode(QByteArrayView(data, size));
        }
    }
    return decodeWindows1252(data, size);
}

} // namespace pictures::metafile
