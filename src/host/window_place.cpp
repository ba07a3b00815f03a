/*
 * Decides where the desktop window opens and keeps that place in the settings store.
 * readWindowPlace yields a stored place only if it is complete and plausible; placeToOpen then
 * checks it against the displays present now and falls back to a computed, centred place. Apart
 * from reading and writing the store, the functions work only on the rectangles they are given.
 */
#include "host/window_place.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace host {
namespace {

constexpr int kGrabHeight = 32;  // the strip along the top a player drags the window by
constexpr int kGrabWidth = 128;  // of it, this much at least must be on the display
constexpr int kLargestSide = 16384;

bool onDisplay(const PixelRect& window, const PixelRect& usable) {
    // The horizontal overlap is right - left, which is negative when the two lie apart and so
    // fails the test below.
    const int left = std::max(window.x, usable.x);
    const int right = std::min(window.x + window.width, usable.x + usable.width);
    const bool topOnIt = window.y >= usable.y && window.y + kGrabHeight <= usable.y + usable.height;
    const bool fits = window.width <= usable.width && window.height <= usable.height;
    // A window narrower than kGrabWidth must show its full width: one 100 wide needs 100 pixels on
    // the display, one 1280 wide needs 128.
    return topOnIt && fits && right - left >= std::min(window.width, kGrabWidth);
}

bool usableSide(int side) { return side >= kSmallestWindowSide && side <= kLargestSide; }

}  // namespace

PixelRect firstWindowPlace(const PixelRect& usable) {
    const double roomWidth = usable.width * kFirstWindowShare;
    const double roomHeight = usable.height * kFirstWindowShare;
    const int width = int(std::floor(std::min(roomWidth, roomHeight * 16.0 / 9.0)));
    // For a usable area of 1920 by 1040 the room is 1632 by 884. Height limits it, so the width is
    // 1571, the height 883, and the window stands at 174, 78. The minimum side wins over the 16:9
    // shape on tiny areas.
    return centredOn(usable, std::max(kSmallestWindowSide, width), std::max(kSmallestWindowSide, width * 9 / 16));
}

PixelRect centredOn(const PixelRect& usable, int width, int height) {
    // A window larger than the area gets a negative offset and sticks out equally on both sides.
    return {usable.x + (usable.width - width) / 2, usable.y + (usable.height - height) / 2, width, height};
}

bool reachable(const PixelRect& window, const std::vector<PixelRect>& usableAreas) {
    // With no displays listed this is false, so placeToOpen uses its fallback.
    return std::any_of(usableAreas.begin(), usableAreas.end(),
                       [&](const PixelRect& usable) { return onDisplay(window, usable); });
}

WindowPlace placeToOpen(const std::optional<WindowPlace>& stored, const std::vector<PixelRect>& usableAreas) {
    if (stored && reachable(stored->windowed, usableAreas)) return *stored;
    // Scaled up so that the 85 % share brings it back to about 1280 by 720: 1505 by 847 yields
    // 1279 by 719.
    const PixelRect primary = usableAreas.empty() ? PixelRect{0, 0, 1280 * 100 / 85, 720 * 100 / 85} : usableAreas.front();
    // A fullscreen player whose windowed place went missing still gets fullscreen back.
    return {firstWindowPlace(primary), stored && stored->fullscreen};
}

bool isWindowPlaceKey(std::string_view key) {
    using namespace window_keys;
    // A key added to writeWindowPlace belongs here and in the loop of readWindowPlace too.
    constexpr std::array keys{X, Y, Width, Height, Fullscreen};
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

std::optional<WindowPlace> readWindowPlace(SettingsStore& store) {
    using namespace window_keys;
    // All five keys must be there, so the fallbacks of getInt never mix into a half-stored place.
    for (std::string_view key : {X, Y, Width, Height, Fullscreen})
        if (!store.hasKey(key)) return std::nullopt;
    WindowPlace place;
    place.windowed = {store.getInt(X), store.getInt(Y), store.getInt(Width), store.getInt(Height)};
    place.fullscreen = store.getInt(Fullscreen) == 1;
    if (!usableSide(place.windowed.width) || !usableSide(place.windowed.height)) return std::nullopt;
    if (std::abs(place.windowed.x) > kLargestSide || std::abs(place.windowed.y) > kLargestSide) return std::nullopt;
    return place;
}

void writeWindowPlace(SettingsStore& store, const WindowPlace& place) {
    using namespace window_keys;
    // One batch, because readWindowPlace accepts only a full set of keys.
    store.setMany(SettingsBatch()
                      .setInt(X, place.windowed.x)
                      .setInt(Y, place.windowed.y)
                      .setInt(Width, place.windowed.width)
                      .setInt(Height, place.windowed.height)
                      .setInt(Fullscreen, place.fullscreen ? 1 : 0));
}

}  // namespace host
