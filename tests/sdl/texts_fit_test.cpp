// Every text a player reads sits inside what it belongs to: a button's face, a panel, a card, a
// plate (or, where it stands on nothing, inside the picture the scene is laid out for), clear of
// the other texts on it. Measured
// with the shipped fonts as the text pictures draw them, after the texts have been fitted to
// their boxes, on every screen (the panels that come after a tap too), in English and in Chinese,
// at 4:3, 16:9 and 21:9.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <sstream>

#include "common/settings_keys.h"
#include "customers/candy_controller.h"
#include "host/sdl/text_fit.h"
#include "host/sdl/ttf_text_images.h"
#include "testkit/screen_table.h"
#include "testkit/test_world.h"

namespace {

struct Shape {
    const char* name;
    int width, height;
};
const Shape kShapes[] = {{"4:3", 1024, 768}, {"16:9", 1280, 720}, {"21:9", 1680, 720}};
const char* const kLanguages[] = {"en", "zh"};
constexpr float kSlack = 0.01f;  // world units a text may touch its box's edge by (rounding)
// The part of a line's height above and below its letters (the fonts' leading): two texts'
// lines may reach into each other by that much while their letters stay apart.
constexpr float kLeading = 0.15f;

// A screen as the player comes to it, from a fresh store.
struct TextScreen {
    std::string name;
    std::function<void(testkit::TestWorld&)> open;
};

void careerLevel(testkit::TestWorld& w, int seconds, int goal) {
    w.settings().setString(settings_keys::GameMode, settings_keys::Career);
    w.settings().setInt(settings_keys::CareerLevelID, 2);
    w.settings().setInt(settings_keys::CareerAvailableTime, seconds);
    w.settings().setInt(settings_keys::CareerGoalBallance, goal);
    w.settings().setInt(settings_keys::GuideSeen, 1);
}

std::vector<TextScreen> textScreens() {
    std::vector<TextScreen> out;
    for (const testkit::Screen& s : testkit::screenTable())
        out.push_back({s.name, [&s](testkit::TestWorld& w) { testkit::openScreen(w, s); }});
    out.push_back({"Goal card, free play", [](testkit::TestWorld& w) {
                       w.settings().setString(settings_keys::GameMode, settings_keys::FreePlay);
                       w.loadScene("Game");
                       w.frame();
                   }});
    out.push_back({"Goal card, a career level", [](testkit::TestWorld& w) {
                       w.settings().setInt(settings_keys::UserLevelAdvance, 30);
                       w.loadScene("LevelSelection");
                       w.frame();
                       w.tapOn("Pages/Page-1/Level-2");
                       w.waitSeconds(0.5);
                   }});
    out.push_back({"The first level's guide", [](testkit::TestWorld& w) {
                       careerLevel(w, 150, 500);
                       w.settings().setInt(settings_keys::CareerLevelID, 1);
                       w.settings().setInt(settings_keys::GuideSeen, 0);
                       w.loadScene("Game");
                       w.frame();
                       w.tapOn("GoalCard/CardBG");
                       w.waitSeconds(8);  // the first customer sits: the guide's first hint shows
                   }});
    // Level 2's first hint names the cheeseburger, level 5's tells what candy does.
    for (int level : {2, 5})
        out.push_back({"A one-time hint on level " + std::to_string(level), [level](testkit::TestWorld& w) {
                           w.settings().setInt(settings_keys::UserLevelAdvance, 30);
                           w.settings().setInt(settings_keys::GuideSeen, 1);
                           w.loadScene("LevelSelection");
                           w.frame();
                           w.tapOn("Pages/Page-1/Level-" + std::to_string(level));
                           w.waitSeconds(0.5);
                           w.tapOn("GoalCard/CardBG");
                           for (int n = 0; n < 5000 && !w->find("Hints/HintPlate"); ++n) w.frame();
                       }});
    out.push_back({"Result panel, won", [](testkit::TestWorld& w) {
                       careerLevel(w, 90, 0);  // goal 0: won at once
                       w.loadScene("Game");
                       w.frames(3);
                   }});
    out.push_back({"Result panel, lost", [](testkit::TestWorld& w) {
                       careerLevel(w, 2, 100);
                       w.loadScene("Game");
                       w.frame();
                       w.tapOn("GoalCard/CardBG");
                       w.waitSeconds(3);
                   }});
    out.push_back({"Candy jar empty", [](testkit::TestWorld& w) {
                       w.settings().setInt(settings_keys::GuideSeen, 1);
                       testkit::openScreen(w, testkit::screenNamed("Game"));
                       CandyController::availableCandy = 0;  // every candy given away: the jar offers more
                       w.frames(3);
                   }});
    out.push_back({"Career map, levels won", [](testkit::TestWorld& w) {
                       w.settings().setInt(settings_keys::UserLevelAdvance, 30);
                       for (int level = 1; level <= 30; ++level) {
                           w.settings().setFloat(settings_keys::levelTime(level), 12.5f);
                           w.settings().setInt(settings_keys::levelSpeed(level), 50);
                       }
                       w.loadScene("LevelSelection");
                       w.frame();
                   }});
    for (int item = 1; item <= 3; ++item)
        out.push_back({"Shop, buying item " + std::to_string(item), [item](testkit::TestWorld& w) {
                           w.settings().setInt(settings_keys::PlayerMoney, 99999);
                           w.loadScene("Shop");
                           w.frame();
                           w.tapOn("shopItem-" + std::to_string(item));
                           w.frame();
                       }});
    out.push_back({"Shop, too few coins", [](testkit::TestWorld& w) {
                       w.loadScene("Shop");
                       w.frame();
                       w.tapOn("shopItem-3");
                       w.frame();
                   }});
    return out;
}

struct Rect {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    float area() const { return (x1 - x0) * (y1 - y0); }
    float height() const { return y1 - y0; }
    bool holds(host::Vec3 p) const { return p.x >= x0 && p.x <= x1 && p.y >= y0 && p.y <= y1; }
};

Rect boundsOf(const host::Object& o, float left, float bottom, float right, float top) {
    Rect r{1e9f, 1e9f, -1e9f, -1e9f};
    for (host::Vec3 local : {host::Vec3{left, bottom, 0}, {right, bottom, 0}, {right, top, 0}, {left, top, 0}}) {
        host::Vec3 p = o.transformPoint(local);
        r = {std::min(r.x0, p.x), std::min(r.y0, p.y), std::max(r.x1, p.x), std::max(r.y1, p.y)};
    }
    return r;
}

// The quad a text stands on: the smallest one drawn behind it that holds the text's anchor
// point, looked for among the text's nearest relations first (its button's face, then its
// panel's frame), so that a panel's text is never measured against the level behind the panel.
const host::Object* boxOf(const host::World& world, const host::Object& text, Rect& box) {
    const host::Object* best = nullptr;
    auto consider = [&](const host::Object& o) {
        const auto* r = o.get<host::Renderer>();
        if (&o == &text || !r || !r->enabled || r->mesh != host::MeshKind::Quad || !o.activeInHierarchy()) return;
        if (o.position().z < text.position().z) return;
        Rect b = boundsOf(o, -r->meshSize.x / 2, -r->meshSize.y / 2, r->meshSize.x / 2, r->meshSize.y / 2);
        if (!b.holds(text.position()) || (best && b.area() >= box.area())) return;
        best = &o;
        box = b;
    };
    std::function<void(const host::Object&)> within = [&](const host::Object& o) {
        consider(o);
        for (const host::Object* child : o.children()) within(*child);
    };
    for (const host::Object* group = text.parent(); group && !best; group = group->parent()) within(*group);
    if (!best)
        for (const host::Object* o : world.allObjects()) consider(*o);
    return best;
}

class TextsOnScreen : public testkit::TestWorld {
public:
    TextsOnScreen() : TestWorld(STACKSERVE_CONTENT_DIR), fonts_(STACKSERVE_CONTENT_DIR) {}

    void showAs(const Shape& s) {
        world().screen().width = s.width;
        world().screen().height = s.height;
    }

    // Where the text shows in the world, as the draw list places it after fitting it.
    Rect drawnRect(const host::Object& o, const host::TextMesh& t, std::string& shown) {
        static const host::Font kDefaultFont{"fonts/DejaVuSans.ttf"};
        const host::Font& font = t.font ? *t.font : kDefaultFont;
        const host::Object& camera = *world().mainCamera();
        const host::Camera& c = camera.require<host::Camera>();
        float pixelsPerUnit = c.viewport(world().screen().width, world().screen().height).height / (2 * c.orthographicSize);
        float lineWorld = t.characterSize * float(t.fontSize);
        int pixels = int(std::lround(lineWorld * std::abs(o.lossyScale().y) * pixelsPerUnit));
        host::FittedText f = host::fitText(t, font, pixels, fonts_);
        shown = f.text;
        int column = int(t.anchor) % 3, row = int(t.anchor) / 3;
        float left = column == 0 ? 0 : column == 1 ? -f.width / 2 : -f.width;
        float top = row == 0 ? 0 : row == 1 ? f.height / 2 : f.height;
        return boundsOf(o, left, top - f.height, left + f.width, top);
    }

    // The picture the scene is laid out for, where a text on no quad must stay.
    Rect picture() {
        const host::Object& camera = *world().mainCamera();
        const host::Camera& c = camera.require<host::Camera>();
        float aspect = c.designAspect > 0 ? c.designAspect : float(world().screen().width) / float(world().screen().height);
        host::Vec3 eye = camera.position();
        return {eye.x - c.orthographicSize * aspect, eye.y - c.orthographicSize, eye.x + c.orthographicSize * aspect,
                eye.y + c.orthographicSize};
    }

private:
    host::TtfTextImages fonts_;  // measures only: no pictures are drawn
};

// How far two rectangles reach into each other, the smaller way (0 when apart).
float overlapBy(const Rect& a, const Rect& b) {
    return std::max(0.0f, std::min(std::min(a.x1, b.x1) - std::max(a.x0, b.x0), std::min(a.y1, b.y1) - std::max(a.y0, b.y0)));
}

std::string overflowOf(const Rect& text, const Rect& box) {
    std::ostringstream s;
    auto side = [&](const char* name, float by) {
        if (by > kSlack) s << " " << name << " by " << by;
    };
    side("left", box.x0 - text.x0);
    side("right", text.x1 - box.x1);
    side("bottom", box.y0 - text.y0);
    side("top", text.y1 - box.y1);
    return s.str();
}

}  // namespace

TEST(TextsFit, EveryTextOfEveryScreenSitsInsideWhatItBelongsToInEveryLanguageAndShape) {
    for (const TextScreen& screen : textScreens())
        for (const char* language : kLanguages) {
            TextsOnScreen w;
            w.settings().setString(settings_keys::Language, language);
            w->setLanguage(language);
            screen.open(w);
            int texts = 0;
            for (const Shape& shape : kShapes) {
                w.showAs(shape);
                struct Placed {
                    const host::Object* text;
                    const host::Object* on;
                    Rect drawn;
                };
                std::vector<Placed> placed;
                for (const host::Object* o : w->allObjects()) {
                    const auto* t = o->get<host::TextMesh>();
                    const auto* r = o->get<host::Renderer>();
                    if (!t || t->text.empty() || !o->activeInHierarchy() || (r && !r->enabled)) continue;
                    ++texts;
                    std::string shown;
                    Rect drawn = w.drawnRect(*o, *t, shown);
                    Rect box = w.picture();
                    const host::Object* on = boxOf(w.world(), *o, box);
                    std::string over = overflowOf(drawn, box);
                    // Two texts on one panel (its rows) keep apart too.
                    for (const Placed& other : placed)
                        if (other.on == on && overlapBy(drawn, other.drawn) > kLeading * std::min(drawn.height(), other.drawn.height()))
                            ADD_FAILURE() << screen.name << ", " << language << ", " << shape.name << ": " << o->path() << " \""
                                          << shown << "\" overlaps " << other.text->path() << " on "
                                          << (on ? on->path() : "the picture") << " by " << overlapBy(drawn, other.drawn);
                    placed.push_back({o, on, drawn});
                    if (!over.empty())
                        ADD_FAILURE() << screen.name << ", " << language << ", " << shape.name << ": " << o->path() << " \""
                                      << shown << "\" runs out of " << (on ? on->path() : "the picture") << " on the" << over;
                }
            }
            EXPECT_GT(texts, 0) << screen.name;
        }
}

// The fitting itself, with the shipped fonts: a box makes a long text smaller, `wrap` breaks it
// into lines first (between words, and between Chinese characters), and a text that fits stays.
TEST(TextsFit, ABoxShrinksOrWrapsATextUntilItFits) {
    host::TtfTextImages fonts(STACKSERVE_CONTENT_DIR);
    const host::Font font{"fonts/DejaVuSans.ttf"};
    struct Case {
        const char* text;
        float boxWidth, boxHeight;
        bool wrap;
        int lines;  // 0: more than one
        bool shrinks;
    };
    const Case cases[] = {
        {"Free play: earn 10000 coins", 0, 0, false, 1, false},        // no box: as it is
        {"Free play: earn 10000 coins", 20, 1, false, 1, false},       // room enough
        {"Free play: earn 10000 coins", 6, 1, false, 1, true},         // one line, smaller
        {"Free play: earn 10000 coins", 6, 3, true, 2, false},         // two lines at its own size
        {"Free play: earn 10000 coins", 6, 1.2f, true, 2, true},       // two smaller lines beat one
        {"自由模式：赚取 10000 金币", 3.5f, 4, true, 0, false},          // between characters too
        {"Tap", 0.5f, 0, false, 1, true},                              // width alone
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text + (" in " + std::to_string(c.boxWidth) + " x " + std::to_string(c.boxHeight)));
        host::TextMesh t;
        t.text = c.text;
        t.characterSize = 0.02f;
        t.fontSize = 40;  // lines 0.8 apart
        t.boxSize = {c.boxWidth, c.boxHeight};
        t.wrap = c.wrap;
        host::FittedText f = host::fitText(t, font, 40, fonts);
        int lines = int(std::count(f.text.begin(), f.text.end(), '\n')) + 1;
        if (c.lines > 0) {
            EXPECT_EQ(lines, c.lines) << f.text;
        } else {
            EXPECT_GT(lines, 1) << f.text;
        }
        EXPECT_EQ(f.scale < 1, c.shrinks) << f.scale;
        if (c.boxWidth > 0) {
            EXPECT_LE(f.width, c.boxWidth + 1e-4f);
        }
        if (c.boxHeight > 0) {
            EXPECT_LE(f.height, c.boxHeight + 1e-4f);
        }
        if (f.scale < 1) {  // as large as fits: no more than a step below the box
            EXPECT_GT(std::max(f.width / c.boxWidth, c.boxHeight > 0 ? f.height / c.boxHeight : 0), 0.9f);
        }
        for (char ch : f.text) EXPECT_NE(ch, '\r');
    }
}

TEST(TextsFit, WrappingKeepsMarksWithTheirCharactersAndDropsTheSpaceAtABreak) {
    host::TtfTextImages fonts(STACKSERVE_CONTENT_DIR);
    const host::Font font{"fonts/DejaVuSans.ttf"};
    auto width = [&](const char* s) { return float(fonts.measure(font, 40, s).width); };
    EXPECT_EQ(host::wrapText("earn 10000 coins", width("earn 10000") + 1, font, 40, fonts), "earn 10000\ncoins");
    // "：" never starts a line: it goes with the character before it.
    EXPECT_EQ(host::wrapText("自由模式：赚取", width("自由模式") + 1, font, 40, fonts), "自由模\n式：赚取");
    EXPECT_EQ(host::wrapText("one\ntwo three", width("two") + 1, font, 40, fonts), "one\ntwo\nthree");
    EXPECT_EQ(host::wrapText("unbreakable", 5, font, 40, fonts), "unbreakable");
}
