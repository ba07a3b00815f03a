// Touch targets and text on phones, measured the way a player meets them: in CSS pixels of the
// page, from the shipped scene files and the camera's fit of the 16:9 picture into the screen.
// Every object a player taps (a collider) or drops onto (a kitchen machine, the plate, a seat)
// answers over at least 48 x 48 CSS px on a landscape phone (44 on a 320 x 568 one), no two of
// them overlap, and the capital letters and digits of every text are at least 8 CSS px tall, as
// drawn (after a text too large for its box has been made smaller).
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <sstream>

#include "common/scene_names.h"
#include "host/sdl/text_fit.h"
#include "host/sdl/ttf_text_images.h"
#include "level/main_game_controller.h"
#include "testkit/test_world.h"

namespace {

// Screens in CSS pixels (the page's units), each with the least touch size it must give.
struct PhoneScreen {
    const char* name;
    int width, height;
    float leastTarget;  // CSS px, both ways
    bool checksText;    // the 8 px text rule is held on phones of 390 CSS px and more
};
const PhoneScreen kScreens[] = {
    {"844x390 landscape phone", 844, 390, 48, true},
    {"4:3 tablet 1024x768", 1024, 768, 48, true},
    {"21:9 phone 960x412", 960, 412, 48, true},
    {"320x568 phone in landscape", 568, 320, 44, false},
};
constexpr float kLeastCapitals = 8;  // CSS px

// A panel's background that catches the taps meant for the level behind it: it covers the
// panel's buttons on purpose, and marks what it holds as one layer shown on its own.
bool isShield(const host::Object& o) {
    return o.name() == "InputShield" || o.name() == "EndBG" || o.name() == "Backdrop";
}

// How far a carried item or plate reaches its target (the dragged items' minDeliveryDistance,
// the customer's plate reach), in world units: a drop target answers over a disc of this radius.
constexpr float kDropReach = 1.0f;

struct Rect {
    float x0, y0, x1, y1;
    float width() const { return x1 - x0; }
    float height() const { return y1 - y0; }
    bool overlaps(const Rect& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
};

struct HitArea {
    std::string what;
    std::string layer;  // areas of one layer show together; those of different layers never do
    Rect css;
    bool disc = false;  // a drop target's reach: a disc inside css
};

// Capital and digit height per line height of a font, as FreeType draws it ('H' and '0', the
// smaller): a text mesh's line is characterSize x fontSize world units tall.
float capitalsPerLine(const std::string& fontPath) {
    static std::map<std::string, float> known;
    if (auto it = known.find(fontPath); it != known.end()) return it->second;
    if (!TTF_WasInit() && TTF_Init() != 0) return 0;
    TTF_Font* font = TTF_OpenFont((std::string(STACKSERVE_CONTENT_DIR) + "/" + fontPath).c_str(), 1000);
    if (!font) return 0;
    int minX, maxX, minY, maxY, advance, least = 1 << 20;
    for (Uint32 c : {Uint32('H'), Uint32('0')})
        if (TTF_GlyphMetrics32(font, c, &minX, &maxX, &minY, &maxY, &advance) == 0) least = std::min(least, maxY);
    float ratio = float(least) / float(TTF_FontLineSkip(font));
    TTF_CloseFont(font);
    return known[fontPath] = ratio;
}

class PhoneMeasure : public testkit::TestWorld {
public:
    explicit PhoneMeasure(const std::string& scene) : TestWorld(STACKSERVE_CONTENT_DIR) {
        loadScene(scene);
        frame();
    }
    void showOn(const PhoneScreen& s) {
        world().screen().width = s.width;
        world().screen().height = s.height;
    }
    // The part of a world box a finger can reach: the bars beside the picture are off the world.
    Rect css(host::Vec3 lo, host::Vec3 hi) {
        host::Vec2 a = world().worldToScreenPoint(lo), b = world().worldToScreenPoint(hi);
        const host::ScreenRect vp = world().mainCamera()->require<host::Camera>().viewport(world().screen().width, world().screen().height);
        return {std::max(std::min(a.x, b.x), vp.x), std::max(std::min(a.y, b.y), vp.y),
                std::min(std::max(a.x, b.x), vp.x + vp.width), std::min(std::max(a.y, b.y), vp.y + vp.height)};
    }
    float cssPerUnit() { return world().worldToScreenPoint({0, 1, 0}).y - world().worldToScreenPoint({0, 0, 0}).y; }

    // Every collider of the scene, shown now or later (panels, locked levels), by layer.
    std::vector<HitArea> pressAreas() {
        std::vector<HitArea> out;
        for (host::Object* o : world().allObjects()) {
            auto* c = o->get<host::Collider>();
            if (!c || isShield(*o)) continue;
            auto [lo, hi] = world().colliderBounds(*c);
            Rect r = css(lo, hi);
            // The career map's other pages wait wholly beside the view until they slide in.
            if (r.width() <= 0 || r.height() <= 0) continue;
            out.push_back({o->path(), layerOf(*o), r});
        }
        return out;
    }
    // The level's drop targets: the machines, the plate and the seats customers sit on.
    std::vector<HitArea> dropAreas() {
        std::vector<HitArea> out;
        auto disc = [&](const std::string& what, host::Vec3 at) {
            out.push_back({what, "drops", css(at - host::Vec3{kDropReach, kDropReach, 0}, at + host::Vec3{kDropReach, kDropReach, 0}), true});
        };
        for (const std::string* tag : {&tags::serverPlate, &tags::grill, &tags::trashbin, &tags::coffeeMaker})
            if (host::Object* o = world().findWithTag(*tag)) disc(o->path(), o->position());
        if (host::Object* game = world().find(tags::gameController)) {
            const auto& seats = game->require<MainGameController>().seatPositions;
            for (std::size_t i = 0; i < seats.size(); ++i) disc("seat " + std::to_string(i), seats[i]);
        }
        return out;
    }

private:
    static std::string layerOf(const host::Object& o) {
        for (const host::Object* a = &o; a; a = a->parent())
            for (const host::Object* child : a->children())
                if (isShield(*child)) return a->path();
        return "the screen";
    }
};

std::string describe(const HitArea& a) {
    std::ostringstream s;
    s << a.what << " (" << a.css.width() << " x " << a.css.height() << " CSS px at " << a.css.x0 << "," << a.css.y0 << ")";
    return s.str();
}

// The edge of the largest square a hit area holds: a disc's inscribed square.
float leastSide(const HitArea& a) {
    float side = std::min(a.css.width(), a.css.height());
    return a.disc ? side / std::sqrt(2.0f) : side;
}

bool overlap(const HitArea& a, const HitArea& b) {
    if (a.disc && b.disc) {
        float dx = (a.css.x0 + a.css.x1 - b.css.x0 - b.css.x1) / 2, dy = (a.css.y0 + a.css.y1 - b.css.y0 - b.css.y1) / 2;
        return std::hypot(dx, dy) < (a.css.width() + b.css.width()) / 2;
    }
    return a.css.overlaps(b.css);
}

const char* const kScenes[] = {"Menu", "LevelSelection", "Shop", "BuyCoinPack", "Game"};

}  // namespace

TEST(PhoneSizes, EveryHitAreaIsLargeEnoughAndApartFromTheOthersOnEveryScreen) {
    for (const char* scene : kScenes) {
        SCOPED_TRACE(scene);
        PhoneMeasure w(scene);
        for (const PhoneScreen& screen : kScreens) {
            SCOPED_TRACE(screen.name);
            w.showOn(screen);
            std::vector<HitArea> areas = w.pressAreas();
            for (const HitArea& d : w.dropAreas()) areas.push_back(d);
            ASSERT_GE(areas.size(), 3u);
            // The settings panel, hidden until its button is tapped, is measured with the rest:
            // on the menu and over the level's pause panel.
            if (std::string(scene) == "Menu" || std::string(scene) == "Game")
                for (const char* row : {"Btn-Music", "Btn-Sound", "Btn-Language", "Btn-Input", "Btn-Speed", "Btn-Motion", "Btn-Close"}) {
                    const std::string path = std::string("SettingsPanel/Panel/") + row;
                    EXPECT_TRUE(std::any_of(areas.begin(), areas.end(), [&](const HitArea& a) { return a.what == path; }))
                        << path << " is not measured";
                }
            for (const HitArea& a : areas)
                EXPECT_GE(leastSide(a), screen.leastTarget - 0.05f) << describe(a) << " is too small to touch";
            for (std::size_t i = 0; i < areas.size(); ++i)
                for (std::size_t j = i + 1; j < areas.size(); ++j)
                    if (areas[i].layer == areas[j].layer) {
                        EXPECT_FALSE(overlap(areas[i], areas[j])) << describe(areas[i]) << " overlaps " << describe(areas[j]);
                    }
        }
    }
}

// The texts of the screens (those shown later too: panels, results) and of the templates the
// level shows while it runs (prices, earnings, goals).
TEST(PhoneSizes, EveryTextHasCapitalsAndDigitsOfAtLeastEightCssPixels) {
    std::vector<std::string> templates;
    for (const auto& f : std::filesystem::recursive_directory_iterator(std::string(STACKSERVE_CONTENT_DIR) + "/templates"))
        if (f.path().extension() == ".json")
            templates.push_back(std::filesystem::relative(f.path(), STACKSERVE_CONTENT_DIR).string());
    for (const char* scene : kScenes) {
        SCOPED_TRACE(scene);
        PhoneMeasure w(scene);
        std::vector<host::Object*> objects = w->allObjects();
        if (std::string(scene) == "Game")
            for (const std::string& t : templates) {
                std::vector<host::Object*> open{&w.files().loadTemplate(w.world(), t)};
                while (!open.empty()) {
                    host::Object* o = open.back();
                    open.pop_back();
                    objects.push_back(o);
                    for (host::Object* child : o->children()) open.push_back(child);
                }
            }
        host::TtfTextImages fonts(STACKSERVE_CONTENT_DIR);  // measures only
        for (const PhoneScreen& screen : kScreens) {
            if (!screen.checksText) continue;
            SCOPED_TRACE(screen.name);
            w.showOn(screen);
            float perUnit = w.cssPerUnit();
            int texts = 0;
            for (const host::Object* o : objects) {
                const auto* t = o->get<host::TextMesh>();
                if (!t) continue;
                ++texts;
                std::string font = t->font ? t->font->path : "fonts/DejaVuSans.ttf";
                float line = t->characterSize * float(t->fontSize) * std::abs(o->lossyScale().y) * perUnit;
                // As drawn: a text too large for its box is shown smaller.
                line *= host::fitText(*t, host::Font{font}, int(std::lround(line)), fonts).scale;
                float capitals = line * capitalsPerLine(font);
                EXPECT_GE(capitals, kLeastCapitals - 0.05f) << o->path() << " \"" << t->text << "\": capitals " << capitals << " CSS px";
            }
            EXPECT_GT(texts, 0);
        }
    }
}
