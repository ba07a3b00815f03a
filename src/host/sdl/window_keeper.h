// The desktop window's size, place and fullscreen state across sessions (the rule is in
// host/window_place.h): asks SDL for the displays' usable areas, picks where the window opens,
// follows the player's moves, resizes and fullscreen toggles (F11, Alt+Enter) and writes them to
// the settings store once they have settled, and when the window closes.
#pragma once

#include <SDL.h>

#include "host/settings_store.h"
#include "host/window_place.h"

namespace host {

// The usable area (task bars and docks left out) of every display, the primary first.
std::vector<PixelRect> displaysUsableAreas();

class WindowKeeper {
public:
    // `width` x `height` above zero: the tester's explicit size, centred on the primary display
    // and not fullscreen; otherwise the stored place, or the first-start one.
    WindowKeeper(SettingsStore& store, int width, int height);

    const WindowPlace& opening() const { return place_; }
    Uint32 openingFlags() const { return place_.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0; }

    // Called with every event of the window: follows moves and resizes, toggles on the keys.
    void follow(SDL_Window* window, const SDL_Event& e);
    void toggleFullscreen(SDL_Window* window);
    // Once a frame: writes a changed place once nothing has changed for a second (a drag of the
    // window's edge sends many sizes; the store gets the one it ends at).
    void saveIfSettled(SDL_Window* window);
    void save();  // now, if anything changed

private:
    void keepArea(SDL_Window* window);
    void changed();
    bool placed(SDL_Window* window);

    SettingsStore& store_;
    WindowPlace place_;
    // A window manager that frames the window moves it by its frame when it shows it (at the
    // start, back from fullscreen); until the window stands where it was asked to, or a second
    // has passed, its moves are not the player's.
    bool placing_ = true;
    Uint64 placingFrom_ = 0;  // the first frame or event of the placing
    bool unsaved_ = false;
    Uint64 changedAt_ = 0;
};

// F11, or Alt with Enter: the keys that switch between a window and fullscreen.
bool isFullscreenKey(const SDL_KeyboardEvent& key);

}  // namespace host
