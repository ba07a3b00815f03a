/*
 * Drives a real world one frame at a time from simulated input. Pointer calls update the
 * remembered position and held state, then step the world with a matching input; plain frames
 * repeat that state, so a drag lasts across them.
 */
#include "testkit/test_world.h"

#include <gtest/gtest.h>

#include "host/pointing.h"

namespace testkit {

TestWorld::TestWorld(std::string contentDir, host::WorldConfig config, std::unique_ptr<host::SettingsStore> store) {
    registerTestComponents();
    // Only empty fields are filled, so a test can pass its own version or device model.
    if (config.app.version.empty()) config.app.version = "1.0.1";
    if (config.app.deviceModel.empty()) config.app.deviceModel = "Test Device";
    world_ = std::make_unique<host::World>(store ? std::move(store) : host::makeMemorySettingsStore(), config);
    // The texts come from the game's content folder even when contentDir points at fixtures.
    world_->strings().load(STACKSERVE_CONTENT_DIR "/strings.json");  // the game's texts, in English
    files_ = std::make_shared<host::SceneFiles>(contentDir);
    world_->setSceneSource(files_);
}

void TestWorld::loadSceneFile(const std::string& path) { files_->loadFile(*world_, path); }
void TestWorld::loadScene(const std::string& name) { world_->loadSceneNow(name); }

void TestWorld::stepWith(host::InputState input) {
    world_->setInput(std::move(input));
    world_->step();
}

void TestWorld::frame() { stepWith(host::pointerResting(pointer_, held_)); }

void TestWorld::frames(int n) {
    for (int i = 0; i < n; ++i) frame();
}

void TestWorld::waitSeconds(double s) {
    // The small tolerance keeps rounding in the summed frame times from costing an extra frame.
    // Zero or negative seconds run none, and the guard ends the loop after ten million frames if
    // time stands still.
    double until = world_->time().timeExact() + s - 1e-9;
    for (int guard = 0; world_->time().timeExact() < until && guard < 10'000'000; ++guard) frame();
}

host::Vec2 TestWorld::screenPointOfWorld(host::Vec3 w) { return world_->worldToScreenPoint(w); }

host::Vec2 TestWorld::screenPointOf(const std::string& name) { return host::screenPointOf(*world_, object(name)); }

void TestWorld::press(host::Vec2 p) {
    held_ = true;
    pointer_ = p;
    stepWith(host::pointerPressed(p));
}

void TestWorld::moveTo(host::Vec2 p) {
    pointer_ = p;
    frame();
}

void TestWorld::release() {
    held_ = false;
    stepWith(host::pointerReleased(pointer_));
}

void TestWorld::key(host::Key k) {
    host::InputState down;
    down.keyDown[int(k)] = true;
    // Both frames carry the pointer's position, so a key press does not move it.
    down.mousePosition = pointer_;
    stepWith(down);
    host::InputState up;
    up.keyUp[int(k)] = true;
    up.mousePosition = pointer_;
    stepWith(up);
}

host::Object& TestWorld::object(const std::string& nameOrPath) {
    host::Object* o = world_->find(nameOrPath);
    if (!o) {
        ADD_FAILURE() << "no active object '" << nameOrPath << "'";
        throw host::MissingReference("no active object '" + nameOrPath + "'");
    }
    return *o;
}

}  // namespace testkit
