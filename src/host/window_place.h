// Where the desktop window stands: the size and place it opens at, and what it remembers of the
// last session. The rule is plain arithmetic on display rectangles so that it can be tested
// without a display; the SDL backend asks the displays and moves the window.
//
// A first start opens at the largest 16:9 size that fits 85 % of the display's usable area (the
// area not taken by task bars and docks), centred on it. Later starts open where the player left
// the window (size, place, fullscreen), unless that place is no longer on any display (a monitor
// unplugged, a smaller resolution): then the first-start rule picks again, so the window never
// opens out of reach.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "host/settings_store.h"

namespace host {

struct PixelRect {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const PixelRect&) const = default;
};

struct WindowPlace {
    PixelRect windowed;       // the window's area when it is not fullscreen
    bool fullscreen = false;  // it covers its display
    bool operator==(const WindowPlace&) const = default;
};

inline constexpr double kFirstWindowShare = 0.85;  // of the usable area's width and height
inline constexpr int kSmallestWindowSide = 64;

// The largest 16:9 rectangle within kFirstWindowShare of `usable`, centred on it.
PixelRect firstWindowPlace(const PixelRect& usable);

// The window at `size` (the tester's explicit size) centred on `usable`.
PixelRect centredOn(const PixelRect& usable, int width, int height);

// Whether the window's area can be reached on one of the displays' usable areas: its top edge
// (where the title bar is) lies on that display with enough of the width to grab, and the
// window is no larger than the display.
bool reachable(const PixelRect& window, const std::vector<PixelRect>& usableAreas);

// Where the window opens: the stored place if it is reachable, else the first-start place on
// the first display (the primary one).
WindowPlace placeToOpen(const std::optional<WindowPlace>& stored, const std::vector<PixelRect>& usableAreas);

// The place is kept in the settings store with the player's other settings. It belongs to this
// machine's desktop, not to a run of the game: recordings leave these keys out (a replay has no
// window to put back).
namespace window_keys {
inline constexpr std::string_view X = "windowX";
inline constexpr std::string_view Y = "windowY";
inline constexpr std::string_view Width = "windowWidth";
inline constexpr std::string_view Height = "windowHeight";
inline constexpr std::string_view Fullscreen = "windowFullscreen";  // int: 1 = fullscreen
}  // namespace window_keys
bool isWindowPlaceKey(std::string_view key);

// The stored place; nullopt when none is stored or what is stored is not a usable window (a
// side missing, zero or negative, or beyond what any display offers).
std::optional<WindowPlace> readWindowPlace(SettingsStore& store);
void writeWindowPlace(SettingsStore& store, const WindowPlace& place);  // in one batch

}  // namespace host
