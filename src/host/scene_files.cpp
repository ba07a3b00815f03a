// Placeholder until the scene file loader lands.
#include "host/scene_files.h"

namespace host {
SceneFiles::SceneFiles(std::string contentDir) : assets_(std::move(contentDir)) {}
void SceneFiles::loadInto(World&, const std::string& name) { throw SceneError("scene loading not built yet: " + name); }
void SceneFiles::loadFile(World&, const std::string& path) { throw SceneError("scene loading not built yet: " + path); }
Object& SceneFiles::loadTemplate(World&, const std::string& path) { throw SceneError("templates not built yet: " + path); }
}  // namespace host
