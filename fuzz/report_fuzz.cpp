// Arbitrary reports from the native side, through the path Java's reports take: a message to
// the object "Platform", delivered at the start of the next frame to AdStatusListen or
// OnVideoAdReward. The first byte picks the entry point (and whether a video is waiting for its
// result); the rest is the report. Beyond not crashing, a rejected report must change nothing.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "host/host.h"
#include "common/settings_keys.h"
#include "platform_bridge/platform_component.h"

namespace {

// Ads that never answer by themselves: only the fuzzed reports do.
struct SilentPlatform : PlatformInterface {
    using PlatformInterface::PlatformInterface;
    using PlatformInterface::ShowAd;
    void ShowAd(int, const std::string&) override {}
};

struct Snapshot {
    std::size_t registrations;
    bool showing;
    std::int32_t inserted, rewarded, coins;
    bool operator==(const Snapshot&) const = default;
};

struct Rig {
    host::World world{host::makeMemorySettingsStore()};
    PlatformComponent& facade = PlatformComponent::Instance(world);
    int errors = 0;

    Rig() {
        facade.mPlatform = std::make_unique<SilentPlatform>(world);
        host::log::addSink([this](const host::LogEntry& e) { errors += e.level == host::LogLevel::Error; });
    }
    Snapshot snapshot() {
        host::SettingsStore& s = world.settings();
        return {facade.mCallBacks.size(), facade.mIsShowingAd, s.getInt(settings_keys::AdInsert), s.getInt(settings_keys::AdRewarded),
                s.getInt(settings_keys::PlayerMoney)};
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Rig rig;
    if (size == 0) return 0;
    bool result = data[0] & 1;
    if (data[0] & 2) {
        host::SettingsStore& settings = rig.world.settings();
        rig.facade.ShowVideo([&settings](const std::any&, CallBackStatus status) {
            if (status == CallBackStatus::CALL_SUCCESS) settings.setInt(settings_keys::PlayerMoney, settings.getInt(settings_keys::PlayerMoney) + 20);
        });
    }
    std::string report(reinterpret_cast<const char*>(data + 1), size - 1);

    Snapshot before = rig.snapshot();
    int errorsBefore = rig.errors;
    rig.world.postMessage("Platform", result ? "OnVideoAdReward" : "AdStatusListen", report);
    rig.world.step();
    if (rig.errors != errorsBefore && !(rig.snapshot() == before)) std::abort();  // a rejected report changed the state
    if (!result && !(rig.snapshot() == before)) std::abort();                     // status reports never change anything
    return 0;
}
