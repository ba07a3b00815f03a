/*
 * Moves a texture by damper times the frame time, so its speed does not depend on the frame rate:
 * at 5, a 0.02 second frame adds 0.1.
 */
#include "screens/texture_scroller.h"

#include "common/player_preferences.h"

void TextureScroller::describe(host::Fields<TextureScroller>& f) {
    f.state("offset", &TextureScroller::offset);
    f.field("damper", &TextureScroller::damper);
}

// Calmer motion: the texture stands where it is.
void TextureScroller::onLateUpdate() {
    if (player_preferences::calmMotion) return;
    offset += damper * world().time().deltaTime();
    object().require<host::Renderer>().material().mainTextureOffset = {0, offset};
}
