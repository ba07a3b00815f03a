// A world for tests: in-memory settings (or a real store in a temp folder), the components of
// what the test program tests registered (registerTestComponents), scenes loaded from fixture files, and pointer input aimed at objects
// through the main camera, exactly as a player's finger would arrive.
#pragma once

#include <memory>
#include <string>

#include "host/host.h"
#include "host/scene_files.h"

namespace testkit {

// Registers the component classes a test world knows. Each test program links one definition:
// the game's tests the game's components (stackserve_testkit_game), the engine's tests none
// beyond the engine's own (stackserve_testkit_engine), so engine tests never link the game.
void registerTestComponents();

class TestWorld {
public:
    // contentDir: where templates and assets referred to by scene files are found. store: the
    // settings store (null: one in memory).
    explicit TestWorld(std::string contentDir = STACKSERVE_TEST_FIXTURES, host::WorldConfig config = {},
                       std::unique_ptr<host::SettingsStore> store = nullptr);

    host::World& world() { return *world_; }
    host::World* operator->() { return world_.get(); }
    host::SettingsStore& settings() { return world_->settings(); }
    host::SceneFiles& files() { return *files_; }

    // Loads a scene file (path relative to the content folder, or absolute) at once.
    void loadSceneFile(const std::string& path);
    // Loads content/scenes/<name>.json at once.
    void loadScene(const std::string& name);

    // --- stepping ---------------------------------------------------------------------------
    void frame();  // one frame with no pointer change (a held pointer stays held)
    void frames(int n);
    void waitSeconds(double gameSeconds);  // steps until that much game time has passed

    // --- pointer input (mouse button 0, as the phone reports its first touch) ---------------
    host::Vec2 screenPointOf(const std::string& objectNameOrPath);  // host::screenPointOf
    host::Vec2 screenPointOfWorld(host::Vec3 world);
    void press(host::Vec2 screen);    // button goes down in the next frame (one frame runs)
    void moveTo(host::Vec2 screen);   // pointer moves while held (one frame runs)
    void release();                    // button goes up in the next frame (one frame runs)
    void pressOn(const std::string& object) { press(screenPointOf(object)); }
    void moveToObject(const std::string& object) { moveTo(screenPointOf(object)); }
    void moveToWorld(host::Vec3 w) { moveTo(screenPointOfWorld(w)); }
    void tapOn(const std::string& object) {
        pressOn(object);
        release();
    }
    // Keys P, R, Escape: down in one frame, up in the next (two frames run).
    void key(host::Key k);

    // The object with this name or path; fails the test if absent.
    host::Object& object(const std::string& nameOrPath);

private:
    void stepWith(host::InputState input);
    std::unique_ptr<host::World> world_;
    std::shared_ptr<host::SceneFiles> files_;
    bool held_ = false;
    host::Vec2 pointer_;
};

}  // namespace testkit
