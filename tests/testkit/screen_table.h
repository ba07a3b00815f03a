// The shipped screens and what a player touches on each: one table for every test about the
// screens' content (layout at each screen shape, pictures, hit areas, text). A screen here is
// what a player sees at once: a scene as it opens, or a panel shown over it after a few taps.
#pragma once

#include <string>
#include <vector>

namespace testkit {

class TestWorld;

// What a player does with an object.
enum class ObjectKind {
    Button,      // a tap acts on it: goes somewhere, buys, picks a level, switches a setting
    Source,      // a drag starts on it: an ingredient crate, a drink, the candy jar
    DropTarget,  // a dragged item is let go on it: the serving plate, the bin
    Machine,     // a dragged item is let go near it (found by place, not by collider): grill, coffee maker
    Display,     // shows a figure and takes no input: the money and clock plates
};

// True for the kinds whose collider receives the pointer (buttons, sources, drop targets).
bool takesPointer(ObjectKind kind);

struct ScreenObject {
    std::string name;  // name or path, as World::find takes it
    ObjectKind kind;
};

struct Screen {
    std::string name;                  // "Menu", "Pause panel"
    std::string scene;                 // content/scenes/<scene>.json
    std::vector<std::string> opening;  // taps after the scene opened that bring the screen up
    std::vector<ScreenObject> objects;

    // The names of the objects whose collider receives the pointer, in the table's order.
    std::vector<std::string> pointerTargets() const;
};

// Every screen of the game, scenes first, then the panels shown over a scene.
const std::vector<Screen>& screenTable();
// The entry of that name; fails the test (and throws) if there is none.
const Screen& screenNamed(const std::string& name);

// Loads the screen's scene, runs a frame, dismisses a level's goal card (a level opens with
// it) and makes the screen's opening taps, so that the screen shows as a player sees it.
void openScreen(TestWorld& world, const Screen& screen);

}  // namespace testkit
