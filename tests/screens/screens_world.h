// A test world whose content folder is the screens' fixtures: scene names such as "Menu" or
// "Shop" load tests/fixtures/screens/scenes/<Name>.json, so every screen can lead to the others.
#pragma once

#include <string>

#include "testkit/test_world.h"

namespace screens_test {

inline std::string fixtures() { return std::string(STACKSERVE_TEST_FIXTURES) + "/screens"; }

class ScreensWorld : public testkit::TestWorld {
public:
    explicit ScreensWorld(host::WorldConfig config = {}) : TestWorld(fixtures(), std::move(config)) {}

    template <class T>
    T& component(const std::string& objectPath) {
        return object(objectPath).require<T>();
    }
    const std::string& text(const std::string& objectPath) { return component<host::TextMesh>(objectPath).text; }
    std::string scene() { return world().activeSceneName(); }
    // Plays of the screen controller's tap and purchase sounds.
    long plays(const std::string& objectPath) { return component<host::AudioSource>(objectPath).playCount(); }
};

}  // namespace screens_test
