/*
 * Replaces the picture only once loadPicture has returned, then calls OnChange.
 */
#include "tpicture.h"

#include "pictureloader.h"

namespace graphics {

void TPicture::LoadFromFile(const QString& path) {
    picture_ = loadPicture(path);
    if (OnChange)
        OnChange();
}

} // namespace graphics
