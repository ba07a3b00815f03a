// Arbitrary bytes through the recording reader. A refused recording must be a RecordingError
// that names the file; anything else (a crash, another exception, a hang, memory out of
// proportion to the input) is a fault. An accepted recording must keep the reader's bounds, and
// encoding its frames again must read back to the same input.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "fuzz_support.h"
#include "host/recording.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    static fuzz_support::QuietLog quiet;
    return 0;
}

namespace {
bool sameInput(const host::InputState& a, const host::InputState& b) {
    if (a.mouseDown != b.mouseDown || a.mouseHeld != b.mouseHeld || a.mouseUp != b.mouseUp) return false;
    if (!(a.mousePosition == b.mousePosition) || a.touches.size() != b.touches.size()) return false;
    for (int k = 0; k < 3; ++k)
        if (a.keyDown[k] != b.keyDown[k] || a.keyUp[k] != b.keyUp[k]) return false;
    for (std::size_t i = 0; i < a.touches.size(); ++i)
        if (a.touches[i].phase != b.touches[i].phase || !(a.touches[i].position == b.touches[i].position)) return false;
    return true;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    host::Recording r;
    try {
        r = host::parseRecording(bytes, "fuzz.ssrec");
    } catch (const host::RecordingError& e) {
        if (std::string_view(e.what()).rfind("fuzz.ssrec:", 0) != 0) std::abort();
        return 0;
    }
    if (r.header.firstScene.empty() || r.frames.size() > size) std::abort();
    for (const host::RecordedFrame& f : r.frames)
        if (f.input.touches.size() > 10 || !(f.delta >= 0 && f.delta <= 10)) std::abort();
    std::string again = host::encodeRecording(r);
    host::Recording back = host::parseRecording(again, "again.ssrec");
    if (back.frames.size() != r.frames.size()) std::abort();
    for (std::size_t i = 0; i < r.frames.size(); ++i)
        if (!sameInput(back.frames[i].input, r.frames[i].input) || back.frames[i].delta != r.frames[i].delta) std::abort();
    return 0;
}
