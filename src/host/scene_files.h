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
// "music": "sounds/music/menu.ogg" names the scene's looping tune (World::audio); a scene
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
    void loadSceneAt(World& world, const std::string& fullPath, const std::string& shownPath, bool inContent);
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

// One component of a scene file, read as a row of a table without making the scene.
struct SceneTableRow {
    std::string file;        // the content-relative file it is written in
    std::string objectPath;  // "Parent/Child", as load errors name it
    std::string objectName;
    std::unique_ptr<Component> component;  // a fresh one of its class, the fields read set
};

// Every component of the registered class `type` in a scene file (content-relative, e.g.
// "scenes/LevelSelection.json") and its includes, in the order a load meets them, with the
// fields named in `fields` read from the file as a load reads them; every other field keeps the
// class's default. For tools that read a table out of a scene (the career map's levels, the
// shop's prices): nothing is made in a world and no behaviour runs, so only fields of plain
// values (numbers, flags, texts and lists of them) can be read. Throws SceneError naming the
// file, the object and the field.
std::vector<SceneTableRow> readSceneTable(const std::string& contentDir, const std::string& sceneFile,
                                          const std::string& type, const std::vector<std::string>& fields);

}  // namespace host
