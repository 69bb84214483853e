#include "tpicture.h"

#include "pictures/pictureloader.h"

namespace graphics {

void TPicture::LoadFromFile(const QString& path) {
    picture_ = loadPicture(path);
    if (OnChange)
        OnChange();
}

} // namespace graphics
