// The stored values the scenes read, each given extreme, junk or wrongly typed values from the
// input, then a scene loaded and stepped for a few seconds of game time. Any crash, sanitizer
// report, exception or hang is a fault, and so is a scene that reads the store without bound
// (a stored count driving a loop).
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "app/game_components.h"
#include "common/settings_keys.h"
#include "fuzz_support.h"
#include "host/host.h"
#include "host/scene_files.h"
#include "testkit/read_budget_store.h"

namespace {

// The input, read a byte at a time; past its end every byte is 0.
class Input {
public:
    Input(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    std::uint8_t byte() { return at_ < size_ ? data_[at_++] : 0; }
    std::uint32_t word() {
        std::uint32_t w = 0;
        for (int i = 0; i < 4; ++i) w = (w << 8) | byte();
        return w;
    }

private:
    const std::uint8_t* data_;
    std::size_t size_, at_ = 0;
};

enum class Kind { Int, Float, String };
struct Key {
    std::string name;
    Kind kind;
};

std::vector<Key> storedKeys() {
    namespace k = settings_keys;
    std::vector<Key> keys = {{std::string(k::PlayerMoney), Kind::Int},        {std::string(k::UserLevelAdvance), Kind::Int},
                             {std::string(k::GuideSeen), Kind::Int},          {std::string(k::MusicVolume), Kind::Int},
                             {std::string(k::SoundVolume), Kind::Int},        {std::string(k::Language), Kind::String},
                             {std::string(k::GameMode), Kind::String},        {std::string(k::CareerLevelID), Kind::Int},
                             {std::string(k::CareerPrize), Kind::Int},        {std::string(k::CareerGoalBallance), Kind::Int},
                             {std::string(k::CareerAvailableTime), Kind::Int}, {std::string(k::CanUseCandy), Kind::Int},
                             {std::string(k::AvailableProducts), Kind::Int},  {std::string(k::AdInsert), Kind::Int},
                             {std::string(k::AdRewarded), Kind::Int}};
    for (int n = 1; n <= 4; ++n) keys.push_back({k::shopItem(n), Kind::Int});
    for (int i = 0; i < 8; ++i) keys.push_back({k::careerProduct(i), Kind::Int});
    for (int level = 0; level <= 25; ++level) keys.push_back({k::levelTime(level), Kind::Float});
    return keys;
}

constexpr std::int32_t kIntMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kIntMax = std::numeric_limits<std::int32_t>::max();
const std::int32_t kInts[] = {kIntMin, kIntMin + 1, -100000, -2, -1, 0, 1, 2, 3, 4, 5, 6, 7, 8, 23, 24, 25, 100000, kIntMax - 1, kIntMax};
const float kFloats[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                         -std::numeric_limits<float>::infinity(), -0.0f, std::numeric_limits<float>::max(),
                         std::numeric_limits<float>::lowest(), std::numeric_limits<float>::denorm_min(), 1e30f, -1e30f, 0.5f, 61.0f};
const char* const kStrings[] = {"", "CAREER", "FREEPLAY", "career", "zh", "en", "xx", "\xff\xfe", "CAREER\0junk"};

template <class T, std::size_t N>
const T& pick(const T (&table)[N], std::uint8_t b) { return table[b % N]; }

// One value for `key`: absent, one of the extremes, raw bits, or a value of another type.
void storeFrom(Input& in, host::SettingsStore& store, const Key& key) {
    std::uint8_t how = in.byte();
    switch (how % 6) {
        case 0: return;  // absent
        case 1:
        case 2:  // an extreme of its own type
            if (key.kind == Kind::Int) store.setInt(key.name, pick(kInts, in.byte()));
            else if (key.kind == Kind::Float) store.setFloat(key.name, pick(kFloats, in.byte()));
            else store.setString(key.name, pick(kStrings, in.byte()));
            return;
        case 3: {  // any bits of its own type
            std::uint32_t w = in.word();
            float f;
            std::memcpy(&f, &w, sizeof f);
            if (key.kind == Kind::Int) store.setInt(key.name, std::int32_t(w));
            else if (key.kind == Kind::Float) store.setFloat(key.name, f);
            else store.setString(key.name, std::string(1, char(w & 0xff)) + char((w >> 8) & 0xff));
            return;
        }
        case 4: store.setString(key.name, pick(kStrings, in.byte())); return;  // junk text
        default: store.setFloat(key.name, pick(kFloats, in.byte())); return;  // a float where it may not belong
    }
}

const char* const kScenes[] = {"Game", "Game", "Game", "LevelSelection", "Menu", "Shop", "BuyCoinPack"};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    static fuzz_support::QuietLog quiet;
    registerGameComponents();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Input in(data, size);
    // Every scene reads the store well under 10,000 times in a few seconds. Past the budget the
    // store throws, which ends the step that read it (logged, as any failing step): counted here.
    auto owned = std::make_unique<testkit::ReadBudgetStore>(200000);
    testkit::ReadBudgetStore& store = *owned;
    const char* scene = pick(kScenes, in.byte());
    for (const Key& key : storedKeys()) storeFrom(in, store, key);
    host::World world(std::move(owned));
    world.setSceneSource(std::make_shared<host::SceneFiles>(STACKSERVE_CONTENT_DIR));
    world.loadSceneNow(scene);  // the shipped content loads: an exception here is a fault
    world.setFixedDelta(0.1);   // a few seconds of play in few frames
    for (int frame = 0; frame < 60; ++frame) world.step();
    if (store.reads() > store.budget()) std::abort();  // a stored value drove a loop
    return 0;
}
