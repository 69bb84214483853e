#pragma once

#include <QImage>
#include <QSize>

#include <algorithm>
#include <climits>
#include <exception>
#include <stdexcept>
#include <stop_token>
#include <string>

namespace pictures {

// Only this much of a picture can ever be seen in the picture area, so readers
// never produce pixels beyond it.
inline constexpr int visibleLimit = 2000;

// For a reader's `wholeWithin`: the whole picture at its own size.
inline constexpr QSize wholeAtFullSize(INT_MAX, INT_MAX);

// The factor that fits a picture of `size` within `bound`, proportions kept;
// never more than 1, as previews are made smaller, never larger.
inline double fitScale(QSize size, QSize bound) {
    if (size.isEmpty())
        return 1.0;
    const double scale =
        std::min(double(bound.width()) / size.width(), double(bound.height()) / size.height());
    return std::min(scale, 1.0);
}

// A picture as a reader delivers it: the size it reports, and the pixels of its
// top-left part of at most visibleLimit x visibleLimit, in ARGB32 (premultiplied
// or not), transparent where the picture paints nothing. A preview holds the
// whole picture instead, reduced to about twice the size it is wanted at or less.
struct DecodedPicture {
    QSize size;
    QImage pixels;
};

// A file that a reader cannot read. what() is the message shown to the user,
// in French, UTF-8 encoded.
class PictureError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Thrown by a reader making a preview that is no longer wanted: the readers look
// at the request to stop once per row, iMCU row or metafile record.
class PreviewAbandoned : public std::exception {
public:
    const char* what() const noexcept override { return "preview abandoned"; }
};

inline void stopIfAbandoned(const std::stop_token& abandon) {
    if (abandon.stop_requested())
        throw PreviewAbandoned();
}

} // namespace pictures
