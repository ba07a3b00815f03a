#include "screens/texture_scroller.h"

void TextureScroller::describe(host::Fields<TextureScroller>& f) {
    f.state("offset", &TextureScroller::offset);
    f.field("damper", &TextureScroller::damper);
}

void TextureScroller::onLateUpdate() {
    offset += damper * world().time().deltaTime();
    object().require<host::Renderer>().material().mainTextureOffset = {0, offset};
}
