/*
 * Builds a world that is ready for its first scene but loads none itself. The order matters:
 * components are registered, the tester's settings go into the store, the recorder wraps the
 * store, and only then does the world take it over. The language and the scene source follow, both
 * before the caller loads a scene.
 */
#include "app/game_world.h"

#include "app/game_components.h"
#include "common/settings_keys.h"
#include "host/app_info.h"
#include "host/scene_files.h"

namespace app {
namespace {

// Swaps in a file for one scene name and passes the other names on. Both ways go through the same
// SceneFiles, so its asset choices hold for either.
class SceneFileOverride : public host::SceneSource {
public:
    SceneFileOverride(std::shared_ptr<host::SceneFiles> files, std::string name, std::string path)
        : files_(std::move(files)), name_(std::move(name)), path_(std::move(path)) {}
    void loadInto(host::World& world, const std::string& sceneName) override {
        if (sceneName == name_)
            files_->loadFile(world, path_);
        else
            files_->loadInto(world, sceneName);
    }

private:
    std::shared_ptr<host::SceneFiles> files_;
    std::string name_, path_;
};

}  // namespace

std::unique_ptr<host::World> makeGameWorld(const GameWorldSetup& setup) {
    registerGameComponents();
    host::WorldConfig config;
    config.seed = setup.seed;
    config.app = {setup.appVersion.empty() ? host::buildVersion() : setup.appVersion, host::desktopDeviceModel()};
    auto store = setup.dataDir.empty() ? host::makeMemorySettingsStore() : host::openSettingsStore(setup.dataDir);
    // Written straight into the store before the recorder wraps it, so these writes do not pass
    // through the recorder.
    for (const SettingWrite& w : setup.settings) apply(w, *store);
    if (setup.recorder) store = setup.recorder->watch(std::move(store));
    auto world = std::make_unique<host::World>(std::move(store), config);
    // 0 or less leaves the world's frame time as it was.
    if (setup.fixedDelta > 0) world->setFixedDelta(setup.fixedDelta);
    // Before the first scene's objects write their texts: the screens read the stored choice
    // only as they open, after the objects before them wrote theirs.
    std::string chosen = storedLanguage(*world);
    world->strings().setLanguage(chosen.empty() ? host::systemLanguage() : chosen);
    auto files = std::make_shared<host::SceneFiles>(setup.contentDir);
    // Has to be settled before a scene loads its assets.
    if (!setup.soundSamples) files->assets().skipSoundSamples();
    if (!setup.picturePixels) files->assets().skipPicturePixels();
    if (setup.sceneFile.empty())
        world->setSceneSource(files);
    else
        world->setSceneSource(std::make_shared<SceneFileOverride>(files, setup.sceneFileName, setup.sceneFile));
    return world;
}

std::string storedLanguage(host::World& world) {
    host::SettingsStore& store = world.settings();
    return store.hasKey(settings_keys::Language) ? store.getString(settings_keys::Language) : std::string();
}

}  // namespace app
