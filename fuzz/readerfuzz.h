#pragma once

// What every fuzz target asks of a reader, for the picture area and for the
// dialog's preview alike: a picture or its error, nothing else.
#include "pictures/picture.h"

#include <QSize>

inline constexpr QSize previewBound(200, 200);

template <typename Read> void pictureOrItsError(Read read) {
    try {
        read();
    } catch (const pictures::PictureError&) {
    }
}
