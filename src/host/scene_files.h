// Scenes and templates as JSON files under the content folder:
//   content/scenes/<Name>.json   {"objects": [ <object>, ... ]}
//   content/templates/<x>.json   { <object> }            (one root object)
// where <object> is
//   {"name": "...", "tag": "...", "active": true, "position": [x,y,z], "rotation": [x,y,z],
//    "scale": [x,y,z], "components": [{"type": "Renderer", ...fields...}, ...],
//    "children": [ <object>, ... ], "dontDestroyOnLoad": false}
// Component entries name their class in "type"; every other key is a field of that class
// (see fields.h). References to objects are paths from the scene's top level ("HUD/Money")
// or, inside a template, from the template's root ("." is the root itself).
// A scene file may list "includes": ["scenes/game/kitchen.json", ...] (content-relative files of
// the same form); their objects join the scene after the file's own, and paths resolve across
// the whole merged scene. Template and asset paths are relative to the content folder.
// "music": "sounds/music/menu.wav" names the scene's looping tune (World::audio); a scene
// without one is silent, and the next scene asking for the same tune lets it play on.
// A TextMesh's "textKey" names an entry of content/strings.json (read before the first load).
// Any problem is a SceneError naming the file, the object path and the field; nothing of a
// refused file is left in the world.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "host/assets.h"
#include "host/world.h"

namespace host {

class SceneFiles : public SceneSource {
public:
    explicit SceneFiles(std::string contentDir);

    // Loads content/scenes/<sceneName>.json.
    void loadInto(World& world, const std::string& sceneName) override;
    // Loads a scene file from anywhere (the runner's --scene-file).
    void loadFile(World& world, const std::string& path);
    // A template, loaded once per world and file and kept as a prototype.
    Object& loadTemplate(World& world, const std::string& contentRelativePath);

    Assets& assets() { return assets_; }
    const std::string& contentDir() const { return assets_.contentDir(); }

private:
    using TemplateKey = std::pair<const World*, std::string>;
    void loadSceneAt(World& world, const std::string& fullPath, const std::string& shownPath);
    void loadStrings(World& world);
    // Templates loaded by a refused load are dropped with it.
    std::vector<TemplateKey> templateKeys() const;
    void forgetTemplatesNotIn(World& world, const std::vector<TemplateKey>& kept);

    // Marks one load (a scene, or a template asked for on its own), however deeply templates nest.
    struct LoadScope {
        explicit LoadScope(SceneFiles& files);
        ~LoadScope();
        SceneFiles& files_;
    };

    Assets assets_;
    std::map<TemplateKey, ObjectRef> templates_;
    std::map<TemplateKey, std::string> refusedTemplates_;  // in the load under way: why
    int loadDepth_ = 0;
};

}  // namespace host
