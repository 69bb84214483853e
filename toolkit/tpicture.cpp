/*
 * Swaps in a loaded picture, then calls OnChange unless loading threw.
 */
#include "tpicture.h"

#include "pictures/pictureloader.h"

void TPicture::LoadFromFile(const QString& path) {
    picture_ = pictures::loadPicture(path);
    if (OnChange)
        OnChange();
}
