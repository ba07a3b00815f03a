/*
 * Sets a slot's picture and the mesh size that keeps its shape.
 */
#include "common/picture_fit.h"

#include <algorithm>

namespace picture_fit {

void show(host::Renderer& slot, const host::TextureRef& picture, host::Vec3 box) {
    slot.material().mainTexture = picture;
    host::Vec3 size = box;
    if (picture && picture->width > 0 && picture->height > 0) {
        const float aspect = float(picture->width) / float(picture->height);
        // A 100 by 200 picture in a 2 by 1 box gets width 0.5, height 1.
        size.x = std::min(box.x, box.y * aspect);
        size.y = size.x / aspect;
    }
    slot.meshSize = size;
}

}  // namespace picture_fit
