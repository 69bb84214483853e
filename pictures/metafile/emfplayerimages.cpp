#include "emfplayer.h"

#include "ansitext.h"
#include "emfrecords.h"
#include "recordbitmaps.h"

#include <algorithm>

// The records of enhanced metafiles that draw bitmaps, text and gradients.
namespace pictures::metafile {

namespace {

constexpr quint32 etoPdy = 0x2000;

} // namespace

using namespace emf;

bool EmfPlayer::playBitmap(quint32 type, ByteReader& in) {
    switch (type) {
    case emrBitBlt:
    case emrStretchBlt:
    case emrAlphaBlend:
    case emrTransparentBlt:
        stretchBits(in, type);
        break;
    case emrStretchDiBits:
    case emrSetDiBitsToDevice: {
        in.skip(boundsSize);
        const QPointF dest = readPoint(in);
        const QPointF source = readPoint(in);
        const QSizeF sourceSize = readSize(in);
        const quint32 offBmi = in.u32();
        const quint32 cbBmi = in.u32();
        const quint32 offBits = in.u32();
        const quint32 cbBits = in.u32();
        in.u32(); // colour usage
        ByteReader info = in.sub(offBmi, cbBmi);
        QPointF from = source;
        QByteArray bandInfo;
        if (type == emrSetDiBitsToDevice) {
            // The bits hold only the scan lines from the first one given, in
            // the direction the bitmap's rows run; the others are not drawn.
            const quint32 firstScan = in.u32();
            bandInfo = dibBandInfo(info, in.u32());
            info = ByteReader(bandInfo);
            from.ry() -= firstScan;
        }
        const quint32 rop = type == emrStretchDiBits ? in.u32() : srcCopy;
        const QSizeF destSize = type == emrStretchDiBits ? readSize(in) : sourceSize;
        if (!canvas_.affordImage(dibPixels(info))) {
            break;
        }
        const QImage image = recordBitmap(info, in.sub(offBits, cbBits));
        // Source rows count from the bottom of a bottom-up bitmap.
        const double top =
            dibIsBottomUp(info) ? image.height() - from.y() - sourceSize.height() : from.y();
        canvas_.bitmap(QRectF(dest, destSize), image, QRectF(QPointF(from.x(), top), sourceSize),
                       rop);
        break;
    }
    default:
        return false;
    }
    return true;
}

// EMR_BITBLT, EMR_STRETCHBLT, EMR_ALPHABLEND and EMR_TRANSPARENTBLT share
// their layout; the first has no source size, which is then the destination's.
void EmfPlayer::stretchBits(ByteReader& in, quint32 type) {
    in.skip(boundsSize);
    const QPointF destOrigin = readPoint(in);
    const QRectF dest(destOrigin, readSize(in));
    const quint32 rop = in.u32();
    const QPointF source = readPoint(in);
    in.skip(24 + 4 + 4); // source transform, background colour, colour usage
    const quint32 offBmi = in.u32();
    const quint32 cbBmi = in.u32();
    const quint32 offBits = in.u32();
    const quint32 cbBits = in.u32();
    QSizeF sourceSize = dest.size();
    if (in.remaining() >= 8) {
        sourceSize = readSize(in);
    }
    // Blending records keep other data in place of a raster operation:
    // AlphaBlend its blend function, TransparentBlt its colour key. Without
    // a bitmap they have nothing to draw.
    const bool blends = type == emrTransparentBlt || type == emrAlphaBlend;
    if (cbBmi == 0) {
        if (!blends) {
            canvas_.patBlt(dest, rop);
        }
        return;
    }
    if (!canvas_.affordImage(dibPixels(in.sub(offBmi, cbBmi)))) {
        return;
    }
    const quint32 acSrcAlpha = 1;
    const bool alpha = type == emrAlphaBlend && (rop >> 24) == acSrcAlpha;
    QImage image = alpha ? blendedRecordBitmap(in.sub(offBmi, cbBmi), in.sub(offBits, cbBits))
                         : recordBitmap(in.sub(offBmi, cbBmi), in.sub(offBits, cbBits));
    if (type == emrTransparentBlt && !image.isNull()) {
        image = image.convertToFormat(QImage::Format_ARGB32);
        const QRgb key = fromColorRef(rop).rgb();
        for (int y = 0; y < image.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            std::replace(line, line + image.width(), key, QRgb(0));
        }
    }
    // AlphaBlend's constant alpha is the third byte of its blend function.
    const double opacity = type == emrAlphaBlend ? ((rop >> 16) & 0xFF) / 255.0 : 1.0;
    canvas_.bitmap(dest, image, QRectF(source, sourceSize), blends ? srcCopy : rop, opacity);
}

bool EmfPlayer::playText(quint32 type, ByteReader& in) {
    if (type == emrSmallTextOut) {
        playSmallText(in);
        return true;
    }
    if (type != emrExtTextOutA && type != emrExtTextOutW) {
        return false;
    }
    in.skip(boundsSize + 12); // bounds, graphics mode, scales
    Canvas::TextRun run;
    run.reference = readPoint(in);
    const quint32 count = in.u32();
    const quint32 offString = in.u32();
    run.options = in.u32();
    const QRectF box = readBox(in);
    const quint32 offDx = in.u32();
    if (run.options & etoGlyphIndex || count == 0 || count > longestText) {
        return true; // glyph numbers of a font we do not have cannot be drawn
    }
    const bool wide = type == emrExtTextOutW;
    const ByteReader chars = in.sub(offString, qsizetype(count) * (wide ? 2 : 1));
    if (chars.overrun()) {
        return true;
    }
    if (wide) {
        ByteReader units = chars;
        for (quint32 i = 0; i < count; ++i) {
            run.text.append(QChar(char16_t(units.u16())));
        }
    } else {
        run.text = decodeAnsi(chars.data(), chars.size(), canvas_.state().font.charset);
    }
    if (run.options & 0x6) {
        run.box = box;
    }
    const qsizetype step = run.options & etoPdy ? 8 : 4;
    ByteReader dx = in.sub(offDx, qsizetype(count) * step);
    if (offDx != 0 && !dx.overrun() && run.text.size() == qsizetype(count)) {
        for (quint32 i = 0; i < count; ++i) {
            run.advances.push_back(dx.i32());
            dx.skip(step - 4);
        }
    }
    canvas_.text(run);
    return true;
}

// EMR_SMALLTEXTOUT: a reference point and the characters, 8-bit ones when
// ETO_SMALL_CHARS says so, with an optional clipping rectangle before them.
void EmfPlayer::playSmallText(ByteReader& in) {
    constexpr quint32 etoNoRect = 0x100;
    constexpr quint32 etoSmallChars = 0x200;
    Canvas::TextRun run;
    run.reference = readPoint(in);
    const quint32 count = in.u32();
    run.options = in.u32();
    in.skip(12); // graphics mode, scales
    if (!(run.options & etoNoRect)) {
        run.box = readBox(in);
    }
    if (run.options & etoGlyphIndex || count == 0 || count > longestText) {
        return;
    }
    const bool small = run.options & etoSmallChars;
    const ByteReader chars = in.sub(in.position(), qsizetype(count) * (small ? 1 : 2));
    if (chars.overrun()) {
        return;
    }
    if (small) {
        run.text = decodeAnsi(chars.data(), chars.size(), canvas_.state().font.charset);
    } else {
        ByteReader units = chars;
        for (quint32 i = 0; i < count; ++i) {
            run.text.append(QChar(char16_t(units.u16())));
        }
    }
    canvas_.text(run);
}

// EMR_GRADIENTFILL: vertices with 16-bit colours, then rectangles shaded from
// one corner's colour to the other's, or triangles, filled with the mean of
// their corners.
bool EmfPlayer::playGradient(quint32 type, ByteReader& in) {
    if (type != emrGradientFill) {
        return false;
    }
    in.skip(boundsSize);
    const quint32 vertexCount = in.u32();
    const quint32 shapeCount = in.u32();
    const quint32 mode = in.u32();
    const bool triangles = mode == 2;
    if (vertexCount > quint64(in.remaining() / 16) ||
        shapeCount > quint64(in.remaining() / (triangles ? 12 : 8))) {
        return true;
    }
    std::vector<std::pair<QPointF, QColor>> vertices(vertexCount);
    for (auto& [at, color] : vertices) {
        at = readPoint(in);
        const int red = in.u16() >> 8;
        const int green = in.u16() >> 8;
        const int blue = in.u16() >> 8;
        in.u16();
        color = QColor(red, green, blue);
    }
    for (quint32 i = 0; i < shapeCount && !canvas_.exhausted(); ++i) {
        std::vector<quint32> corners(triangles ? 3 : 2);
        for (quint32& c : corners) {
            c = in.u32();
            if (c >= vertexCount) {
                return true;
            }
        }
        if (triangles) {
            QPolygonF shape;
            int red = 0, green = 0, blue = 0;
            for (quint32 c : corners) {
                shape.append(vertices[c].first);
                red += vertices[c].second.red();
                green += vertices[c].second.green();
                blue += vertices[c].second.blue();
            }
            canvas_.shade(shape, QColor(red / 3, green / 3, blue / 3), QColor(), false);
        } else {
            const auto& [from, fromColor] = vertices[corners[0]];
            const auto& [to, toColor] = vertices[corners[1]];
            canvas_.shade(QPolygonF(QRectF(from, to).normalized()), fromColor, toColor, mode == 1);
        }
    }
    return true;
}

} // namespace pictures::metafile
