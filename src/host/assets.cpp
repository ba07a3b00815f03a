// Placeholder until asset loading lands.
#include "host/assets.h"

namespace host {
Assets::Assets(std::string contentDir) : contentDir_(std::move(contentDir)) {}
std::string Assets::resolve(const std::string& relative) const { return contentDir_ + "/" + relative; }
TextureRef Assets::texture(const std::string& path) { throw AssetError("not built yet: " + path); }
AudioClipRef Assets::audioClip(const std::string& path) { throw AssetError("not built yet: " + path); }
FontRef Assets::font(const std::string& path) { throw AssetError("not built yet: " + path); }
MaterialRef Assets::material(const std::string& path) { throw AssetError("not built yet: " + path); }
}  // namespace host
