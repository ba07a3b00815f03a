// A text mesh laid out in its box (TextMesh::boxSize): lines longer than the box's width break
// between words (and between Chinese characters) when the text wraps, and a text still too
// large for the box is drawn smaller, as large as fits. A text without a box is drawn as it is.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <tuple>

#include "host/components.h"

namespace host {

// The size of a block of text in pixels, as the text pictures draw it.
struct TextSize {
    int width = 0, height = 0;
    int lineHeight = 1;  // pixels from one line to the next
};

class TextMeasure {
public:
    virtual ~TextMeasure() = default;
    // The size of `text` (lines broken at '\n') drawn at `pixelSize` pixels per line.
    virtual TextSize measure(const Font& font, int pixelSize, const std::string& text) = 0;
};

struct FittedText {
    std::string text;      // the text with the line breaks wrapping added
    int pixelSize = 0;     // the pixels per line to draw it at
    float scale = 1;       // of the text's own size (1: as set, less: shrunk to fit)
    float width = 0, height = 0;  // the block's extent in the object's local units
};

// The least pixels per line a text picture is drawn at; a text shown smaller is drawn at this
// size and scaled down.
inline constexpr int kLeastTextPixels = 6;
inline constexpr int kMostTextPixels = 200;

// `pixelSize` is what one line of the text at its own size covers on the target.
FittedText fitText(const TextMesh& t, const Font& font, int pixelSize, TextMeasure& measure);

// The breaks of `text` so that no line is wider than `widthPixels` at `pixelSize`, where a
// break can be made: at a space (which goes) and between Chinese characters (never before a
// closing mark such as "，" or after an opening one). A word longer than the width keeps a line
// of its own. The text's own line breaks stay.
std::string wrapText(const std::string& text, float widthPixels, const Font& font, int pixelSize, TextMeasure& measure);

// The fitted layouts of recent frames, so that a frame does not measure its texts again.
class TextFitCache {
public:
    const FittedText& fit(const TextMesh& t, const Font& font, int pixelSize, TextMeasure& measure);

private:
    static constexpr std::size_t kMostEntries = 2048;  // then forgotten all at once: counters make new texts
    using Key = std::tuple<std::string, int, std::string, float, float, bool, float>;
    std::map<Key, FittedText> fitted_;
};

}  // namespace host
