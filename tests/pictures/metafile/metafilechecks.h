#pragma once

#include "emfwriter.h"

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QString>

#include <cstdint>

// Record types and values of the formats, as the fixtures write them, and
// checks of the pixels that fixtures draw.
enum : uint32_t {
    emrPolygon = 3,
    emrSetWindowExtEx = 9,
    emrSetWindowOrgEx = 10,
    emrSetViewportExtEx = 11,
    emrSetViewportOrgEx = 12,
    emrSetMapMode = 17,
    emrSetBkMode = 18,
    emrSetTextColor = 24,
    emrSetBkColor = 25,
    emrExcludeClipRect = 29,
    emrIntersectClipRect = 30,
    emrSaveDc = 33,
    emrRestoreDc = 34,
    emrSetWorldTransform = 35,
    emrSelectObject = 37,
    emrCreatePen = 38,
    emrCreateBrushIndirect = 39,
    emrRectangle = 43,
    emrPolyDraw = 56,
    emrSetArcDirection = 57,
    emrBeginPath = 59,
    emrEndPath = 60,
    emrFillPath = 62,
    emrExtSelectClipRgn = 75,
    emrSetDiBitsToDevice = 80,
    emrPolyline16 = 87,
    emrPolyDraw16 = 92,
    emrGradientFill = 118,
};
constexpr int32_t nullPen = int32_t(0x80000008);
constexpr int32_t red = 0x0000FF;
constexpr int32_t green = 0x00FF00;
constexpr int32_t blue = 0xFF0000;

// The reader's message for the bytes, empty when they are read.
QString messageOf(const QByteArray& bytes);
// An EMF of 100 x 100 pixels with a solid brush of the colour and no outline.
EmfWriter emfWithBrush(int32_t colorRef);

bool isColor(const QImage& image, QPoint at, QColor color);
// Outside the picture, or not painted.
bool isBlank(const QImage& image, QPoint at);
// The rectangle is filled with the colour and the pixels just around it are
// not painted.
void expectFilled(const QImage& image, QRect area, QColor color);
int countPixels(const QImage& image, QRect area, bool (*wanted)(QRgb));

bool painted(QRgb p);
bool reddish(QRgb p);
bool greenish(QRgb p);
bool bluish(QRgb p);
