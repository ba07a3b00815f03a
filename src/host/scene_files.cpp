// The scene and template loader. A load runs in two passes so that references can point
// anywhere in the file (or the merged scene): first every object and component is made, then
// every field is filled. Creation steps wait in a world batch until both passes are done, so
// each one sees all fields set; a refused file is rolled back before any of them runs.
#include "host/scene_files.h"

#include <algorithm>
#include <deque>
#include <optional>
#include <filesystem>
#include <set>
#include <unordered_map>
#include <unordered_set>

#include "host/file_read.h"
#include "host/json.h"
#include "host/world_internals.h"

namespace host {

namespace {

// Objects nest at most this deep: the loader and the engine walk children one level a call.
constexpr int kObjectNestingLimit = 50;
// A scene is at most this many files, itself and its includes.
constexpr std::size_t kSceneFilesLimit = 64;
// A refused load names this many problems, then how many more there are.
constexpr std::size_t kProblemsShown = 20;

// "FILE: object PATH: component TYPE: field NAME", leaving out what is unknown.
std::string located(const std::string& file, const std::string& objectPath, const std::string& component,
                    const std::string& field) {
    std::string s = file;
    if (!objectPath.empty()) s += ": object " + objectPath;
    if (!component.empty()) s += ": component " + component;
    if (!field.empty()) s += ": field " + field;
    return s;
}

// "FILE: object PATH: component TYPE: field NAME: what is wrong".
[[noreturn]] void fail(const std::string& file, const std::string& objectPath, const std::string& component,
                       const std::string& field, const std::string& what) {
    throw SceneError(located(file, objectPath, component, field) + ": " + what);
}

JsonDocument parseText(std::string text, const std::string& shown) {
    try {
        return JsonDocument::parse(std::move(text));
    } catch (const JsonError& e) {
        fail(shown, "", "", "", std::string("bad JSON: ") + e.what());
    }
}

// `content`: the content folder the file must lie in, at `relative` (none for a scene file given
// from anywhere).
JsonDocument parseFile(const std::string& full, const std::string& shown, const Assets* content = nullptr,
                       const std::string& relative = {}) {
    std::string text;
    try {
        text = content ? content->readResolved(relative, full, kSceneFileLimit) : readFileBounded(full, kSceneFileLimit);
    } catch (const FileReadError& e) {
        fail(shown, "", "", "", e.what() + std::string(" (looked for ") + full + ")");
    }
    return parseText(std::move(text), shown);
}

// A content file at a plain path read straight below the folder (Assets::readPlain); empty when
// it takes the checked way: resolve, then parseFile.
std::optional<JsonDocument> parsePlainFile(const Assets& content, const std::string& relative, const std::string& shown) {
    std::optional<std::string> text;
    try {
        text = content.readPlain(relative, kSceneFileLimit);
    } catch (const FileReadError& e) {
        fail(shown, "", "", "", e.what() + std::string(" (looked for ") + content.plainPath(relative) + ")");
    }
    if (!text) return std::nullopt;
    return parseText(std::move(*text), shown);
}

// A template that cannot be loaded, thrown to every object of the same load that names it after
// the first: it is read, parsed and checked once, and reported once.
struct TemplateRefused : SceneError {
    TemplateRefused(std::string file, const std::string& what) : SceneError(what), path(std::move(file)) {}
    std::string path;
};

// Every problem of one load, so that a designer sees them all at once. Identical lines are
// shown once with their count; a refused template is shown once, at the first object naming it,
// with how many objects name it.
class Problems {
public:
    void add(const std::string& line) {
        if (Entry* e = entry(line, line)) ++e->times;
        else ++more_;
    }
    // `namer` locates the field naming the template ("FILE: object PATH: component C: field F").
    void addTemplate(const std::string& namer, const std::string& objectKey, const TemplateRefused& refused) {
        Entry* e = entry("template " + refused.path, namer + ": " + refused.what());
        if (!e) {
            if (hiddenTemplates_.insert(refused.path).second) ++more_;
            return;
        }
        e->template_ = refused.path;
        e->namers.insert(objectKey);
    }
    // One SceneError, a problem a line; one problem reads exactly as it would alone.
    void throwIfAny() const {
        if (shown_.empty()) return;
        std::string s;
        for (auto& e : shown_) s += (s.empty() ? "" : "\n") + e.text();
        if (more_ > 0) s += "\nand " + std::to_string(more_) + " more";
        throw SceneError(s);
    }

private:
    struct Entry {
        std::string line;
        std::size_t times = 0;
        std::string template_;              // for a refused template: its path
        std::set<std::string> namers;       // and the objects that name it
        std::string text() const {
            if (!template_.empty()) return namers.size() < 2 ? line : withNamers();
            return times < 2 ? line : line + " (" + std::to_string(times) + " times)";
        }
        // "... field prefab: templates/x.json (named by 101 objects): what is wrong"
        std::string withNamers() const {
            std::string count = " (named by " + std::to_string(namers.size()) + " objects)";
            std::string at = ": " + template_ + ": ";
            std::size_t firstLine = line.find('\n');
            std::size_t found = line.find(at);
            if (found != std::string::npos && found < firstLine)
                return line.substr(0, found + 2 + template_.size()) + count + line.substr(found + 2 + template_.size());
            return firstLine == std::string::npos ? line + count : line.substr(0, firstLine) + count + line.substr(firstLine);
        }
    };
    // The entry shown for `key`, made on first use; null once the shown ones are full.
    Entry* entry(const std::string& key, const std::string& line) {
        if (auto it = byKey_.find(key); it != byKey_.end()) return &shown_[it->second];
        if (shown_.size() >= kProblemsShown) return nullptr;
        byKey_.emplace(key, shown_.size());
        shown_.push_back({line});
        return &shown_.back();
    }

    std::vector<Entry> shown_;
    std::unordered_map<std::string, std::size_t> byKey_;
    std::unordered_set<std::string> hiddenTemplates_;
    std::size_t more_ = 0;
};

// Runs `part`; a SceneError it throws is noted and the load goes on with the next part.
template <class F>
void noting(Problems& problems, F&& part) {
    try {
        part();
    } catch (const SceneError& e) {
        problems.add(e.what());
    }
}

std::string joinNames(const std::vector<std::string>& names) {
    std::string s;
    for (auto& n : names) s += (s.empty() ? "" : ", ") + n;
    return s;
}

const std::vector<std::string> kObjectKeys = {"name",  "tag",        "active",   "position",         "rotation",
                                              "scale", "components", "children", "dontDestroyOnLoad"};

// One load of a scene (several files merged) or of a template.
class SceneBuild final : public LoadContext {
public:
    SceneBuild(World& world, SceneFiles& files, bool prototypes) : world_(world), files_(files), prototypes_(prototypes) {}

    // Pass 1 for one object and what it holds; a problem is noted, and the object (or the part
    // of it) in trouble is left out while the rest of the file is still checked.
    Object* makeNoted(const Json& description, const std::string& file, Object* parent, const std::string& parentPath,
                      std::size_t index, int depth = 1) {
        Object* made = nullptr;
        noting(problems_, [&] { made = &make(description, file, parent, parentPath, index, depth); });
        return made;
    }

    // Pass 2: every field, in the order its class declares them (a material before its colour).
    void fill() {
        for (auto& m : made_)
            for (auto& c : m.components) fillComponent(m, c);
    }

    void note(const std::string& problem) { problems_.add(problem); }
    void throwIfProblems() const { problems_.throwIfAny(); }

    void keepAcrossLoads() {
        for (Object* o : kept_) world_.dontDestroyOnLoad(*o);
    }

    // Removes every object this load made; no creation step has run on any of them.
    void rollback() {
        std::vector<Object*> gone;
        for (auto& m : made_)
            if (Object* o = m.object.getOrNull()) gone.push_back(o);
        WorldInternals::discard(world_, gone);
        made_.clear();
        roots_.clear();
    }

    // --- LoadContext ----------------------------------------------------------------------------
    ObjectRef objectAt(const std::string& path) override {
        if (path.empty()) throw FieldError("empty object path (use null for no object)");
        if (prototypes_) {
            Object* hit = roots_.empty() ? nullptr : roots_.front()->findDescendant(path);
            if (!hit) throw FieldError("no object \"" + path + "\" in the template (paths start at its root, \".\" is the root)");
            return hit->ref();
        }
        auto slash = path.find('/');
        std::string rootName = path.substr(0, slash);
        std::string rest = slash == std::string::npos ? "" : path.substr(slash + 1);
        for (Object* root : topLevelNamed(rootName))
            if (Object* hit = rest.empty() ? root : root->findDescendant(rest)) return hit->ref();
        throw FieldError("no object \"" + path + "\" in the scene");
    }

    ObjectRef templateAt(const std::string& file) override { return files_.loadTemplate(world_, file).ref(); }

    Assets& assets() override { return files_.assets(); }

private:
    // Pass 1: the object, its components (fields left unset) and its children.
    Object& make(const Json& description, const std::string& file, Object* parent, const std::string& parentPath,
                 std::size_t index, int depth) {
        std::string path = (parentPath.empty() ? "" : parentPath + "/") + "(object " + std::to_string(index) + ")";
        if (!description.isObject()) fail(file, path, "", "", std::string("expected an object {\"name\": ...}, got ") + description.typeName());
        const Json* nameValue = description.find("name");
        if (!nameValue || !nameValue->isString()) fail(file, path, "", "", "needs a \"name\" string");
        std::string name(nameValue->asString());
        path = (parentPath.empty() ? "" : parentPath + "/") + name;
        if (depth > kObjectNestingLimit)
            fail(file, path, "", "", "objects nested deeper than " + std::to_string(kObjectNestingLimit) + " levels");
        // Named, not structured bindings: lambdas may not capture those in the web build's clang 14.
        for (const JsonMember& entry : description.members()) {
            const std::string_view key = entry.key;
            if (std::find(kObjectKeys.begin(), kObjectKeys.end(), key) == kObjectKeys.end())
                noting(problems_, [&] {
                    fail(file, path, "", "", "unknown key \"" + std::string(key) + "\" (an object has " + joinNames(kObjectKeys) + ")");
                });
        }

        Object& o = prototypes_ ? WorldInternals::makePrototype(world_, name) : world_.createObject(name);
        made_.push_back({o.ref(), &description, file, path, {}});
        std::size_t self = made_.size() - 1;
        if (!parent) roots_.push_back(&o);
        setObjectKeys(o, description, file, path, parent != nullptr);
        // Parent before the components arrive, so that an inactive parent keeps them uncreated.
        if (parent) o.setParent(parent, false);

        if (const Json* comps = description.find("components")) {
            if (!comps->isList()) {
                noting(problems_, [&] { fail(file, path, "", "components", "expected a list of components"); });
            } else {
                for (std::size_t i = 0; i < comps->size(); ++i)
                    noting(problems_, [&] { made_[self].components.push_back(makeComponent(o, (*comps)[i], file, path, i)); });
            }
        }
        if (const Json* children = description.find("children")) {
            if (!children->isList()) {
                noting(problems_, [&] { fail(file, path, "", "children", "expected a list of objects"); });
            } else {
                for (std::size_t i = 0; i < children->size(); ++i) makeNoted((*children)[i], file, &o, path, i, depth + 1);
            }
        }
        return o;
    }

    struct MadeComponent {
        const ComponentClass* cls;
        Component* component;
        const Json* description;
    };
    struct Made {
        ObjectRef object;
        const Json* description;
        std::string file;
        std::string path;
        std::vector<MadeComponent> components;
    };

    void setObjectKeys(Object& o, const Json& description, const std::string& file, const std::string& path, bool isChild) {
        auto value = [&](const char* key, auto& out) {
            const Json* it = description.find(key);
            if (!it) return false;
            try {
                FieldCodec<std::decay_t<decltype(out)>>::load(out, *it, *this);
            } catch (const FieldError& e) {
                noting(problems_, [&] { fail(file, path, "", key, e.what()); });
                return false;
            }
            return true;
        };
        std::string tag;
        if (value("tag", tag)) o.setTag(tag);
        bool active = true;
        if (value("active", active)) o.setActive(active);
        Vec3 v;
        if (value("position", v)) o.setLocalPosition(v);
        if (value("rotation", v)) o.setLocalEulerAngles(v);
        if (value("scale", v)) o.setLocalScale(v);
        bool keep = false;
        if (value("dontDestroyOnLoad", keep) && keep) {
            noting(problems_, [&] {
                if (prototypes_) fail(file, path, "", "dontDestroyOnLoad", "a template cannot be kept across loads");
                if (isChild) fail(file, path, "", "dontDestroyOnLoad", "only a top-level object can be kept across loads");
                kept_.push_back(&o);
            });
        }
    }

    MadeComponent makeComponent(Object& o, const Json& description, const std::string& file, const std::string& path, std::size_t index) {
        std::string label = "#";  // appended: GCC 12 warns falsely (-Wrestrict) about "#" + std::string
        label += std::to_string(index);
        if (!description.isObject()) fail(file, path, label, "", std::string("expected {\"type\": ...}, got ") + description.typeName());
        const Json* typeValue = description.find("type");
        if (!typeValue || !typeValue->isString()) fail(file, path, label, "", "needs a \"type\" string naming its class");
        std::string type(typeValue->asString());
        const ComponentClass* cls = world_.registry().find(type);
        if (!cls) fail(file, path, type, "", "unknown component type");
        auto component = cls->create();
        Component* c = component.get();
        o.attach(std::move(component));
        return {cls, c, &description};
    }

    void fillComponent(const Made& m, const MadeComponent& c) {
        const std::string& type = c.cls->name;
        // Every behaviour may start disabled: "enabled": false.
        bool behaviourEnabledKey = c.cls->isBehaviour && !c.cls->field("enabled");
        for (const JsonMember& entry : c.description->members()) {  // (named: see make())
            const std::string_view key = entry.key;
            const Json& value = entry.value;
            if (key == "enabled" && behaviourEnabledKey) {
                if (!value.isBool())
                    noting(problems_, [&] { fail(m.file, m.path, type, std::string(key), "expected true or false"); });
                else
                    static_cast<Behaviour*>(c.component)->setEnabled(value.asBool());
                continue;
            }
            const FieldInfo* field = key == "type" ? nullptr : c.cls->field(key);
            if (field && field->runtime) {
                noting(problems_, [&] {
                    fail(m.file, m.path, type, std::string(key), "is runtime state, set by the game as it runs; a scene file cannot set it");
                });
            } else if (key != "type" && !field) {
                std::vector<std::string> known;
                for (auto& f : c.cls->fields)
                    if (!f.runtime) known.push_back(f.name);
                noting(problems_, [&] {
                    fail(m.file, m.path, type, std::string(key), "unknown field (" + type + " has: " + (known.empty() ? "no fields" : joinNames(known)) + ")");
                });
            }
        }
        for (auto& f : c.cls->fields) {
            const Json* it = f.runtime ? nullptr : c.description->find(f.name);
            if (!it) continue;
            try {
                f.load(c.component, *it, *this);
            } catch (const TemplateRefused& e) {
                problems_.addTemplate(located(m.file, m.path, type, f.name), m.file + "\n" + m.path, e);
            } catch (const std::exception& e) {  // FieldError, AssetError
                noting(problems_, [&] { fail(m.file, m.path, type, f.name, e.what()); });
            }
        }
    }

    // The top-level objects named `name` that a path may start at: this load's first, then those
    // already in the world (kept across loads). The first few look-ups walk the objects; after
    // that an index by name is made once, so that however many objects and references a scene
    // has, finding them stays linear in its size.
    std::vector<Object*> topLevelNamed(const std::string& name) {
        constexpr int kWalkedLookUps = 8;
        std::vector<Object*> found;
        if (lookUps_++ < kWalkedLookUps) {
            for (Object* o : roots_)
                if (o->name() == name) found.push_back(o);
            for (Object* o : world_.allObjects())
                if (!o->parent() && o->name() == name && std::find(found.begin(), found.end(), o) == found.end()) found.push_back(o);
            return found;
        }
        if (topLevelIndexed_ != roots_.size()) {
            topLevel_.clear();
            std::unordered_set<const Object*> ours(roots_.begin(), roots_.end());
            for (Object* o : roots_) topLevel_[o->name()].push_back(o);
            for (Object* o : world_.allObjects())
                if (!o->parent() && !ours.count(o)) topLevel_[o->name()].push_back(o);
            topLevelIndexed_ = roots_.size();
        }
        if (auto it = topLevel_.find(name); it != topLevel_.end()) found = it->second;
        return found;
    }

    World& world_;
    SceneFiles& files_;
    bool prototypes_;
    std::vector<Made> made_;
    std::vector<Object*> roots_;
    std::vector<Object*> kept_;
    std::unordered_map<std::string, std::vector<Object*>> topLevel_;
    std::size_t topLevelIndexed_ = SIZE_MAX;  // the number of roots when topLevel_ was made
    int lookUps_ = 0;
    Problems problems_;
};

// A scene file and every file it includes, depth first: a file's own objects come before those
// of its includes. An included file is named by where it is included from, so that a message
// about it leads back to the entry that pulled it in:
//   "scenes/Game.json: includes entry 2: scenes/game/kitchen.json: object Grill: ..."
struct SceneDocument {
    std::string path;   // as the including file names it (the scene itself: as given)
    std::string label;  // the file as messages name it
    JsonDocument json;
    const Json* objects = nullptr;  // its list of objects, when it has one
    const Json* music = nullptr;    // its tune's file, when it names one
};

// A file that cannot be read, or is not a scene, is noted and left out; its neighbours are
// still read.
void collectScene(Assets& assets, const std::string& full, const std::string& path, const std::string& label,
                  bool inContent, std::deque<SceneDocument>& out, Problems& problems) {
    for (auto& d : out)
        if (d.path == path) return problems.add(label + ": included more than once (or includes itself; first as " + d.label + ")");
    if (out.size() >= kSceneFilesLimit)
        return problems.add(label + ": a scene may be at most " + std::to_string(kSceneFilesLimit) + " files with its includes");
    JsonDocument read;
    try {
        read = inContent ? parseFile(full, label, &assets, path) : parseFile(full, label);
    } catch (const SceneError& e) {
        return problems.add(e.what());
    }
    const Json& doc = read.root();
    if (!doc.isObject()) return problems.add(label + ": expected {\"objects\": [ ... ]}");
    for (const JsonMember& m : doc.members())
        if (m.key != "objects" && m.key != "includes" && m.key != "music")
            problems.add(label + ": unknown key \"" + std::string(m.key) + "\" (a scene has \"objects\", \"includes\" and \"music\")");
    const Json* music = doc.find("music");
    if (music && !music->isString()) {
        problems.add(label + ": \"music\" must be a sound file, e.g. \"sounds/music/menu.ogg\"");
        music = nullptr;
    }
    const Json* objects = doc.find("objects");
    if (objects && !objects->isList()) {
        problems.add(label + ": \"objects\" must be a list");
        objects = nullptr;
    }
    std::vector<std::pair<std::size_t, std::string>> includes;
    if (const Json* list = doc.find("includes")) {
        if (!list->isList()) problems.add(label + ": \"includes\" must be a list of scene files");
        for (std::size_t i = 0; i < list->size() && list->isList(); ++i) {
            if ((*list)[i].isString())
                includes.emplace_back(i, std::string((*list)[i].asString()));
            else
                problems.add(label + ": includes entry " + std::to_string(i) + ": expected a scene file, got " + (*list)[i].dump());
        }
    }
    out.push_back({path, label, std::move(read), objects, music});
    for (auto& [i, inc] : includes) {
        std::string entry = label + ": includes entry " + std::to_string(i);
        std::string incFull;
        try {
            incFull = assets.resolve(inc);
        } catch (const AssetError& e) {
            problems.add(entry + ": " + e.what());
            continue;
        }
        collectScene(assets, incFull, inc, entry + ": " + inc, true, out, problems);
    }
}

// The scene's tune: the first file of the scene that names one; null for none. A sound that
// cannot be loaded is noted with the scene's other problems.
AudioClipRef sceneMusic(Assets& assets, const std::deque<SceneDocument>& docs, SceneBuild& build) {
    for (auto& d : docs) {
        if (!d.music) continue;
        try {
            return assets.audioClip(std::string(d.music->asString()));
        } catch (const AssetError& e) {
            build.note(d.label + ": field music: " + e.what());
            return nullptr;
        }
    }
    return nullptr;
}

}  // namespace

SceneFiles::SceneFiles(std::string contentDir) : assets_(std::move(contentDir)) {}

void SceneFiles::loadInto(World& world, const std::string& sceneName) {
    std::string shown = "scenes/" + sceneName + ".json";
    loadSceneAt(world, assets_.resolve(shown), shown, true);
}

void SceneFiles::loadFile(World& world, const std::string& path) {
    // Content-relative names are tried first (tests name fixtures that way), then the path as given.
    std::string full = path;
    bool inContent = false;
    if (!path.empty() && path.front() != '/') {
        try {
            if (std::string inside = assets_.resolve(path); std::filesystem::exists(inside)) {
                full = inside;
                inContent = true;
            }
        } catch (const AssetError&) {  // not a content path: the path as given
        }
    }
    loadSceneAt(world, full, path, inContent);
}

// The content folder's string table, read before the first scene or template that may name its
// entries (a content folder without one simply has no keyed texts).
void SceneFiles::loadStrings(World& world) {
    if (world.strings().loaded()) return;
    std::string path = assets_.resolve("strings.json");
    if (!std::filesystem::exists(path)) return;
    try {
        world.strings().load(path);
    } catch (const StringsError& e) {
        throw SceneError(e.what());
    }
}

void SceneFiles::loadSceneAt(World& world, const std::string& fullPath, const std::string& shownPath, bool inContent) {
    LoadScope scope(*this);
    loadStrings(world);
    auto templatesBefore = templateKeys();
    SceneBuild build(world, *this, false);
    WorldInternals::beginBatch(world);
    try {
        std::deque<SceneDocument> docs;
        Problems fileProblems;
        collectScene(assets_, fullPath, shownPath, shownPath, inContent, docs, fileProblems);
        fileProblems.throwIfAny();
        std::size_t index = 0;
        for (auto& d : docs)
            if (d.objects)
                for (const Json& description : *d.objects) build.makeNoted(description, d.label, nullptr, "", index++);
        build.fill();
        AudioClipRef tune = sceneMusic(assets_, docs, build);
        build.throwIfProblems();
        build.keepAcrossLoads();
        // A scene naming no tune is silent; naming the one already playing lets it play on.
        if (tune)
            world.audio().playMusic(std::move(tune));
        else
            world.audio().stopMusic();
    } catch (...) {
        build.rollback();
        forgetTemplatesNotIn(world, templatesBefore);
        WorldInternals::endBatch(world);
        throw;
    }
    WorldInternals::endBatch(world);  // the creation steps run here, every field set
}

Object& SceneFiles::loadTemplate(World& world, const std::string& path) {
    loadStrings(world);
    TemplateKey key{&world, path};
    if (auto it = templates_.find(key); it != templates_.end()) {
        if (Object* o = it->second.getOrNull()) return *o;
        templates_.erase(it);
    }
    // Refused once in this load: refused again without reading it again.
    if (auto it = refusedTemplates_.find(key); it != refusedTemplates_.end()) throw TemplateRefused(path, it->second);
    LoadScope scope(*this);
    auto templatesBefore = templateKeys();
    SceneBuild build(world, *this, true);
    try {
        std::optional<JsonDocument> doc = parsePlainFile(assets_, path, path);
        if (!doc) {
            std::string full;
            try {
                full = assets_.resolve(path);
            } catch (const AssetError& e) {
                throw SceneError(e.what());
            }
            doc = parseFile(full, path, &assets_, path);
        }
        Object* root = build.makeNoted(doc->root(), path, nullptr, "", 0);
        // Known before its fields are filled, so that a template may refer to its own file.
        if (root) templates_[key] = root->ref();
        build.fill();
        build.throwIfProblems();
        return *root;
    } catch (const SceneError& e) {
        build.rollback();
        forgetTemplatesNotIn(world, templatesBefore);
        refusedTemplates_[key] = e.what();
        throw TemplateRefused(path, e.what());
    } catch (...) {
        build.rollback();
        forgetTemplatesNotIn(world, templatesBefore);
        throw;
    }
}

SceneFiles::LoadScope::LoadScope(SceneFiles& files) : files_(files) { ++files_.loadDepth_; }

// Refusals are remembered for one load: a template mended on disk loads at the next.
SceneFiles::LoadScope::~LoadScope() {
    if (--files_.loadDepth_ == 0) files_.refusedTemplates_.clear();
}

std::vector<SceneFiles::TemplateKey> SceneFiles::templateKeys() const {
    std::vector<TemplateKey> keys;
    for (auto& [key, ref] : templates_) keys.push_back(key);
    return keys;
}

void SceneFiles::forgetTemplatesNotIn(World& world, const std::vector<TemplateKey>& kept) {
    std::set<TemplateKey> keep(kept.begin(), kept.end());
    std::vector<Object*> gone;
    for (auto it = templates_.begin(); it != templates_.end();) {
        if (keep.count(it->first)) {
            ++it;
            continue;
        }
        if (Object* o = it->second.getOrNull(); o && it->first.first == &world) gone.push_back(o);
        it = templates_.erase(it);
    }
    WorldInternals::discard(world, gone);
}

// --- tables read out of a scene ------------------------------------------------------------------

namespace {

// A table holds plain values only: a field that would look up an object, a template or an asset
// is refused rather than half-read.
class TableContext final : public LoadContext {
public:
    ObjectRef objectAt(const std::string&) override { throw FieldError("a table field cannot refer to an object"); }
    ObjectRef templateAt(const std::string&) override { throw FieldError("a table field cannot refer to a template"); }
    Assets& assets() override { throw FieldError("a table field cannot name an asset"); }
};

struct TableRead {
    const ComponentClass& cls;
    const std::vector<std::string>& fields;
    TableContext& context;
    std::vector<SceneTableRow>& rows;
};

// `file` names the document for the rows, `label` for the messages (as a load names it).
void readTableObject(TableRead& read, const Json& description, const std::string& file, const std::string& label,
                     const std::string& parentPath, int depth) {
    if (!description.isObject()) return;  // the load says what is wrong with it; a table only reads
    const Json* named = description.find("name");
    const std::string name = named && named->isString() ? std::string(named->asString()) : std::string("?");
    const std::string path = (parentPath.empty() ? "" : parentPath + "/") + name;
    if (depth > kObjectNestingLimit)
        fail(label, path, "", "", "objects nested deeper than " + std::to_string(kObjectNestingLimit) + " levels");
    if (const Json* comps = description.find("components"))
        for (const Json& c : *comps) {
            const Json* type = c.find("type");
            if (!type || !type->isString() || type->asString() != read.cls.name) continue;
            std::unique_ptr<Component> component = read.cls.create();
            for (const std::string& field : read.fields) {
                const FieldInfo* info = read.cls.field(field);
                if (!info) fail(label, path, read.cls.name, field, "no such field");
                const Json* value = c.find(field);
                if (!value) continue;
                try {
                    info->load(component.get(), *value, read.context);
                } catch (const std::exception& e) {
                    fail(label, path, read.cls.name, field, e.what());
                }
            }
            read.rows.push_back({file, path, name, std::move(component)});
        }
    if (const Json* children = description.find("children"))
        for (const Json& child : *children) readTableObject(read, child, file, label, path, depth + 1);
}

}  // namespace

std::vector<SceneTableRow> readSceneTable(const std::string& contentDir, const std::string& sceneFile,
                                          const std::string& type, const std::vector<std::string>& fields) {
    const ComponentClass* cls = ComponentRegistry::global().find(type);
    if (!cls) throw SceneError(sceneFile + ": component " + type + ": unknown component type");
    Assets assets(contentDir);
    std::deque<SceneDocument> docs;
    Problems problems;
    std::string full;
    try {
        full = assets.resolve(sceneFile);
    } catch (const AssetError& e) {
        throw SceneError(sceneFile + ": " + e.what());
    }
    collectScene(assets, full, sceneFile, sceneFile, true, docs, problems);
    problems.throwIfAny();
    TableContext context;
    std::vector<SceneTableRow> rows;
    TableRead read{*cls, fields, context, rows};
    for (const SceneDocument& d : docs)
        if (d.objects)
            for (const Json& description : *d.objects) readTableObject(read, description, d.path, d.label, "", 1);
    return rows;
}

}  // namespace host
