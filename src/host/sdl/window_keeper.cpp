#include "host/sdl/window_keeper.h"

#include "host/log.h"

namespace host {
namespace {

constexpr double kSettleSeconds = 1.0;

PixelRect windowedArea(SDL_Window* window) {
    PixelRect r;
    SDL_GetWindowPosition(window, &r.x, &r.y);
    SDL_GetWindowSize(window, &r.width, &r.height);
    return r;
}

bool isFullscreen(SDL_Window* window) { return (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0; }

}  // namespace

std::vector<PixelRect> displaysUsableAreas() {
    std::vector<PixelRect> areas;
    for (int i = 0, n = SDL_GetNumVideoDisplays(); i < n; ++i) {
        SDL_Rect r;
        if (SDL_GetDisplayUsableBounds(i, &r) == 0 && r.w > 0 && r.h > 0) areas.push_back({r.x, r.y, r.w, r.h});
    }
    return areas;
}

bool isFullscreenKey(const SDL_KeyboardEvent& key) {
    if (key.repeat) return false;
    const SDL_Keycode code = key.keysym.sym;
    return code == SDLK_F11 || ((code == SDLK_RETURN || code == SDLK_KP_ENTER) && (key.keysym.mod & KMOD_ALT));
}

WindowKeeper::WindowKeeper(SettingsStore& store, int width, int height) : store_(store) {
    const std::vector<PixelRect> areas = displaysUsableAreas();
    if (width > 0 && height > 0) {
        place_.windowed = centredOn(areas.empty() ? PixelRect{0, 0, width, height} : areas.front(), width, height);
        return;
    }
    place_ = placeToOpen(readWindowPlace(store_), areas);
}

void WindowKeeper::follow(SDL_Window* window, const SDL_Event& e) {
    if (e.type == SDL_KEYDOWN && isFullscreenKey(e.key)) {
        toggleFullscreen(window);
        return;
    }
    if (e.type != SDL_WINDOWEVENT) return;
    if (e.window.event == SDL_WINDOWEVENT_MOVED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) keepArea(window);
}

void WindowKeeper::keepArea(SDL_Window* window) {
    // Fullscreen, the window's own area is what it goes back to, not the display it covers.
    if (isFullscreen(window) || place_.fullscreen) return;
    if (placing_ && !placed(window)) return;
    PixelRect now = windowedArea(window);
    if (now == place_.windowed) return;
    place_.windowed = now;
    changed();
}

void WindowKeeper::toggleFullscreen(SDL_Window* window) {
    const bool wanted = !place_.fullscreen;
    if (SDL_SetWindowFullscreen(window, wanted ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        log::warning(std::string("cannot switch fullscreen ") + (wanted ? "on" : "off") + ": " + SDL_GetError());
        return;
    }
    place_.fullscreen = wanted;
    if (!wanted) placing_ = true, placingFrom_ = 0;  // the window manager puts the window back
    changed();
    save();  // a toggle is one deliberate act: nothing to settle
}

// A window manager that frames the window shifts it by its frame as it shows it (at the start,
// and when it comes back from fullscreen): SDL's first position is the frame's corner, the next
// ones the picture's. Once SDL knows the frame's size, a shift by just that is undone: SDL then
// places the window so that asking and telling the position agree. Whatever else happens in the
// first second is the window manager's way there; where the window stands after it is kept.
// Returns whether the placing is over and the window's area is the player's to keep.
bool WindowKeeper::placed(SDL_Window* window) {
    const Uint64 now = SDL_GetPerformanceCounter();
    if (placingFrom_ == 0) placingFrom_ = now;
    int top = 0, left = 0, bottom = 0, right = 0;
    SDL_GetWindowBordersSize(window, &top, &left, &bottom, &right);
    int x = 0, y = 0;
    SDL_GetWindowPosition(window, &x, &y);
    const PixelRect& asked = place_.windowed;
    const bool framed = top != 0 || left != 0;
    if (framed && x == asked.x + left && y == asked.y + top) {
        placing_ = false;
        SDL_SetWindowPosition(window, asked.x, asked.y);
        return false;
    }
    // Until the second is over SDL may still tell the place it was asked for while the window
    // manager has yet to move the window.
    const double since = double(now - placingFrom_) / double(SDL_GetPerformanceFrequency());
    if (since < kSettleSeconds) return false;
    placing_ = false;
    return true;
}

void WindowKeeper::changed() {
    unsaved_ = true;
    changedAt_ = SDL_GetPerformanceCounter();
}

void WindowKeeper::saveIfSettled(SDL_Window* window) {
    // A move held back while the frame was awaited is the player's once the wait is over.
    if (placing_) keepArea(window);
    if (!unsaved_) return;
    const double since = double(SDL_GetPerformanceCounter() - changedAt_) / double(SDL_GetPerformanceFrequency());
    if (since >= kSettleSeconds) save();
}

void WindowKeeper::save() {
    if (!unsaved_) return;
    unsaved_ = false;
    writeWindowPlace(store_, place_);
}

}  // namespace host
