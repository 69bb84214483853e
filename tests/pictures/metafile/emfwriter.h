#pragma once

#include <QByteArray>
#include <QList>
#include <QRect>
#include <QSize>
#include <QString>

#include <cstdint>
#include <initializer_list>

// Assembles an enhanced metafile record by record, for fixtures whose pixels
// are known. The reference device has 10 pixels per millimetre, so a frame of
// 1000 x 500 (0.01 mm) is a picture of 100 x 50 pixels.
class EmfWriter {
public:
    explicit EmfWriter(QRect frame = QRect(0, 0, 1000, 1000), QRect bounds = QRect(0, 0, 100, 100));

    void setDevice(QSize pixels, QSize millimetres);
    // A record of 32-bit fields.
    EmfWriter& add(uint32_t type, std::initializer_list<int32_t> fields);
    // A record of 32-bit fields followed by raw bytes.
    EmfWriter& addWithTail(uint32_t type, std::initializer_list<int32_t> fields,
                           const QByteArray& tail);
    // A bare record header that claims the given size, whatever follows it.
    EmfWriter& addHeaderClaiming(uint32_t type, uint32_t size);
    // EMR_EXTTEXTOUTW at the reference point, with the advances as its spacing
    // array, the record's last field, or without one.
    EmfWriter& addText(int x, int y, const QString& text, uint32_t options = 0,
                       const QList<int32_t>& advances = {});
    // EMR_EXTCREATEFONTINDIRECTW with a height, weight, face and LOGFONT's
    // pitch and family.
    EmfWriter& addFont(uint32_t handle, int height, int weight, const QString& face,
                       uint8_t pitchAndFamily = 0);
    // EMR_STRETCHDIBITS of a 24-bit bottom-up bitmap given top row first.
    EmfWriter& addStretchDib(QRect destination, int width, int height,
                             const QList<uint32_t>& rgbTopFirst);
    // EMR_STRETCHDIBITS of the source rectangle of any bitmap header and bits.
    EmfWriter& addStretchDib(QRect destination, QRect source, const QByteArray& info,
                             const QByteArray& bits);
    // EMR_CREATEMONOBRUSH (or, when not monochrome, EMR_CREATEDIBPATTERNBRUSHPT)
    // of a bitmap header and bits, by its colour usage.
    EmfWriter& addPatternBrush(uint32_t handle, uint32_t usage, const QByteArray& info,
                               const QByteArray& bits, bool monochrome = true);

    // EMR_STRETCHBLT of a 24-bit bitmap given top row first, by the raster operation.
    EmfWriter& addStretchBlt(QRect destination, uint32_t rop, int width, int height,
                             const QList<uint32_t>& rgbTopFirst);
    // A record of EMR_STRETCHBLT's layout (EMR_ALPHABLEND, EMR_TRANSPARENTBLT),
    // whose raster operation field holds `operation`, of the source
    // rectangle of any bitmap header and bits.
    EmfWriter& addBlit(uint32_t type, QRect destination, uint32_t operation, QRect source,
                       const QByteArray& info, const QByteArray& bits);
    // EMR_BITBLT that carries no bitmap, as blits whose operation needs no source do.
    EmfWriter& addBitBltWithoutBitmap(QRect destination, uint32_t rop);

    QByteArray bytes() const;

private:
    QRect frame_;
    QRect bounds_;
    QSize devicePixels_{1000, 1000};
    QSize deviceMm_{100, 100};
    QByteArray records_;
    int recordCount_ = 0;
};

// Helpers shared by both writers.
void appendU16(QByteArray& out, uint16_t value);
void appendU32(QByteArray& out, uint32_t value);
// The bits of a 32-bit float, as records store it.
int32_t floatBits(float value);
// A BITMAPINFOHEADER and 24-bit bottom-up rows of the given top-first pixels.
QByteArray dibInfo24(int width, int height);
// A BITMAPINFOHEADER of any depth with its number of colours, and no table.
QByteArray dibInfo(int width, int height, int bitCount, uint32_t colorsUsed = 0,
                   uint32_t compression = 0);
QByteArray dibBits24(int width, int height, const QList<uint32_t>& rgbTopFirst);
