#include "host/sdl/text_fit.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>
#include <string_view>
#include <vector>

#include "host/utf8.h"

namespace host {
namespace {

// Chinese (and other wide) characters: a line may break before or after each of them.
bool isWide(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFFEF);
}
// Marks that stay with the character before them, and those that stay with the one after.
bool closes(char32_t c) { return std::u32string_view(U"，。！？：；、）」』》〉】”’,.!?:;)%").find(c) != std::u32string_view::npos; }
bool opens(char32_t c) { return std::u32string_view(U"（「『《〈【“‘(").find(c) != std::u32string_view::npos; }

bool breaksBetween(char32_t before, char32_t after) {
    return (isWide(before) || isWide(after)) && !closes(after) && !opens(before);
}

// The pieces a line is never broken inside, each with whether a space came before it.
struct Piece {
    std::u32string text;
    bool spaceBefore = false;
};

std::vector<Piece> piecesOf(const std::u32string& line) {
    std::vector<Piece> pieces;
    Piece current;
    bool space = false;
    auto flush = [&] {
        if (!current.text.empty()) pieces.push_back(current);
        current = {};
    };
    for (char32_t c : line) {
        if (c == U' ') {
            flush();
            space = true;
            continue;
        }
        if (!current.text.empty() && breaksBetween(current.text.back(), c)) flush();
        if (current.text.empty()) {
            current.spaceBefore = space;
            space = false;
        }
        current.text.push_back(c);
    }
    flush();
    return pieces;
}

bool hasBox(const TextMesh& t) { return t.boxSize.x > 0 || t.boxSize.y > 0; }

// The measurements of one fitting, each made once: the search for the size that fits comes
// back to the same pixel sizes, and wrapping measures the same beginnings of lines again.
class MeasuredOnce : public TextMeasure {
public:
    explicit MeasuredOnce(TextMeasure& measure) : measure_(measure) {}
    TextSize measure(const Font& font, int pixelSize, const std::string& text) override {
        auto key = std::make_pair(pixelSize, text);
        if (auto it = sizes_.find(key); it != sizes_.end()) return it->second;
        return sizes_.emplace(std::move(key), measure_.measure(font, pixelSize, text)).first->second;
    }

private:
    TextMeasure& measure_;
    std::map<std::pair<int, std::string>, TextSize> sizes_;  // for the one font being fitted
};

}  // namespace

std::string wrapText(const std::string& text, float widthPixels, const Font& font, int pixelSize, TextMeasure& measure) {
    std::string out;
    std::u32string all = utf8::decode(text);
    std::size_t start = 0;
    while (start <= all.size()) {
        std::size_t end = std::min(all.find(U'\n', start), all.size());
        std::u32string line;
        for (const Piece& p : piecesOf(all.substr(start, end - start))) {
            std::u32string longer = line.empty() ? p.text : line + (p.spaceBefore ? U" " : U"") + p.text;
            if (!line.empty() && float(measure.measure(font, pixelSize, utf8::encode(longer)).width) > widthPixels) {
                out += utf8::encode(line) + "\n";
                line = p.text;
            } else {
                line = std::move(longer);
            }
        }
        out += utf8::encode(line);
        if (end < all.size()) out += "\n";
        start = end + 1;
    }
    return out;
}

FittedText fitText(const TextMesh& t, const Font& font, int pixelSize, TextMeasure& anyMeasure) {
    MeasuredOnce measure(anyMeasure);
    const float lineWorld = t.characterSize * float(t.fontSize);
    auto layout = [&](float scale) {
        FittedText f;
        f.scale = scale;
        f.pixelSize = std::clamp(int(std::lround(float(pixelSize) * scale)), kLeastTextPixels, kMostTextPixels);
        float perPixel = lineWorld * scale / float(std::max(1, measure.measure(font, f.pixelSize, "H").lineHeight));
        f.text = t.wrap && t.boxSize.x > 0 ? wrapText(t.text, t.boxSize.x / perPixel, font, f.pixelSize, measure) : t.text;
        TextSize size = measure.measure(font, f.pixelSize, f.text);
        f.width = float(size.width) * perPixel;
        f.height = float(size.height) * perPixel;
        return f;
    };
    // How much larger than the box the block is (at most 1 when it fits).
    auto over = [&](const FittedText& f) {
        float x = t.boxSize.x > 0 ? f.width / t.boxSize.x : 0, y = t.boxSize.y > 0 ? f.height / t.boxSize.y : 0;
        return std::max(x, y);
    };
    FittedText whole = layout(1);
    if (!hasBox(t) || over(whole) <= 1) return whole;
    // The largest size that fits, found by halving: wrapping makes the block's size a step
    // function of the size, so no formula gives it.
    float fits = 0, tooLarge = 1;
    for (int i = 0; i < 12; ++i) {
        float mid = (fits + tooLarge) / 2;
        (over(layout(mid)) <= 1 ? fits : tooLarge) = mid;
    }
    FittedText best = layout(fits > 0 ? fits : tooLarge);
    // Pictures drawn at the least pixel size, and rounding, can still leave it a little large.
    if (float o = over(best); o > 1) {
        best.scale /= o;
        best.width /= o;
        best.height /= o;
    }
    return best;
}

const FittedText& TextFitCache::fit(const TextMesh& t, const Font& font, int pixelSize, TextMeasure& measure) {
    Key key{font.path, pixelSize, t.text, t.boxSize.x, t.boxSize.y, t.wrap, t.characterSize * float(t.fontSize)};
    if (auto it = fitted_.find(key); it != fitted_.end()) return it->second;
    if (fitted_.size() >= kMostEntries) fitted_.clear();
    return fitted_.emplace(key, fitText(t, font, pixelSize, measure)).first->second;
}

}  // namespace host
