/*
 * Checks how the ad facade turns a request into a registered callback plus a call to its platform,
 * and how text reports posted back to the "Platform" object end that request. Most tests go
 * through a fixture that puts a recording platform under the facade: a test shows an ad, posts a
 * report such as "4#1#Video", runs a frame, then looks at the callback log, the registry, the
 * counters and the coins. The later tests run with no Java runtime, where the simulated platform
 * answers inside the request itself. The rest cover malformed reports, which must be logged and
 * change nothing, and the small forwarding calls. Each test builds its own worlds, so no state
 * passes between them through the fixture.
 */
#include "platform_bridge/platform_component.h"

#include <gtest/gtest.h>

#include <limits>
#include <typeinfo>

#include "common/settings_keys.h"
#include "platform_bridge/ios_component.h"
#include "testkit/recording_platform.h"
#include "testkit/test_world.h"

namespace {

using testkit::RecordingPlatform;
using testkit::TestWorld;

// What the menu's rewarded-video button does with a result.
struct RewardLog {
    // Grows in step with the types below, one entry per call, so its size also tells how often the
    // callback ran.
    std::vector<CallBackStatus> statuses;
    std::vector<std::int32_t> types;
    // The returned callback keeps a pointer to this log and a reference to the settings, so both
    // must outlive the registration in the facade.
    ResultCallback callback(host::SettingsStore& settings) {
        return [this, &settings](const std::any& data, CallBackStatus status) {
            statuses.push_back(status);
            // The cast needs the data to hold exactly a std::int32_t; another integer type would
            // throw std::bad_any_cast. The status is already stored by then.
            types.push_back(std::any_cast<std::int32_t>(data));
            // Only success pays. A close or a failed load is logged in the vectors but leaves the
            // coins as they were.
            if (status == CallBackStatus::CALL_SUCCESS)
                settings.setInt(settings_keys::PlayerMoney, settings.getInt(settings_keys::PlayerMoney) + 20);
        };
    }
};

// The member order matters: the world must exist before the facade made in it, and the facade
// before the platform installed under it. Requests made through this fixture stay open until a
// test sends a report.
struct Bridge {
    TestWorld game{STACKSERVE_TEST_FIXTURES "/platform_bridge"};
    PlatformComponent& facade = PlatformComponent::Instance(game.world());
    RecordingPlatform& platform = RecordingPlatform::install(facade);
    RewardLog rewards;

    // Counts reports about reward videos (type 4), not rewards paid: show, click and close reports
    // add to it too.
    int rewarded() { return game.settings().getInt(settings_keys::AdRewarded); }
    // The same kind of count for interstitials (type 3).
    int inserted() { return game.settings().getInt(settings_keys::AdInsert); }
    int coins() { return game.settings().getInt(settings_keys::PlayerMoney); }
    // As the Java side sends it: a message to "Platform", seen at the start of the next frame.
    void report(const std::string& entryPoint, const std::string& data) {
        // The message is addressed by object name, so it goes to whichever live object is called
        // "Platform" on delivery, not to the facade reference held here.
        game->postMessage("Platform", entryPoint, data);
        game.frame();
    }
};

// Asking twice must give the same object, and that object must outlive the scene it was made in,
// because callbacks registered before a scene change are still waiting in it.
TEST(PlatformFacade, InstanceMakesOneObjectPlatformThatSurvivesSceneLoads) {
    TestWorld game{STACKSERVE_TEST_FIXTURES "/platform_bridge"};
    game.loadScene("Menu");
    PlatformComponent& facade = PlatformComponent::Instance(game.world());
    EXPECT_EQ(&PlatformComponent::Instance(game.world()), &facade);
    EXPECT_EQ(facade.object().name(), "Platform");

    game->loadScene("Shop");
    game.frame();
    // Shows that the scene really changed. Without this and the missing MenuRoot, the checks below
    // would also pass if no load had happened.
    ASSERT_NE(game->find("ShopRoot"), nullptr);
    EXPECT_EQ(game->find("MenuRoot"), nullptr);
    EXPECT_EQ(&PlatformComponent::Instance(game.world()), &facade);
    EXPECT_EQ(game->find("Platform"), &facade.object());
}

// Destruction is completed at the next frame, so for a while the dying facade and its replacement
// exist together. Instance must already skip the dying one, or new callbacks would be registered
// in an object about to vanish.
TEST(PlatformFacade, InstanceAfterItsObjectIsDestroyedMakesAFreshFacadeWithAnEmptyRegistry) {
    Bridge bridge;
    bridge.facade.ShowVideo(bridge.rewards.callback(bridge.game.settings()));
    ASSERT_EQ(bridge.facade.mCallBacks.size(), 1u);
    host::Object& old = bridge.facade.object();

    bridge.game->destroy(old);
    PlatformComponent& sameFrame = PlatformComponent::Instance(bridge.game.world());
    // Comparing addresses means something here because the old object still exists, so the new one
    // cannot have reused its memory.
    EXPECT_NE(&sameFrame, &bridge.facade);
    EXPECT_TRUE(sameFrame.mCallBacks.empty());

    // From here on bridge.facade and bridge.platform refer to removed objects and must not be
    // used; the rewards log belongs to the fixture and stays valid.
    bridge.game.frame();  // the old object is removed now
    EXPECT_EQ(&PlatformComponent::Instance(bridge.game.world()), &sameFrame);
    bridge.game->postMessage("Platform", "OnVideoAdReward", "4#1#Video###");
    bridge.game.frame();
    EXPECT_TRUE(bridge.rewards.statuses.empty()) << "the old facade's callback went with it";
}

// Guards against keeping the facade in one process-wide variable, which would hand the second
// world an object belonging to the first.
TEST(PlatformFacade, EachWorldHasItsOwnFacade) {
    TestWorld first, second;
    PlatformComponent& a = PlatformComponent::Instance(first.world());
    PlatformComponent& b = PlatformComponent::Instance(second.world());
    EXPECT_NE(&a, &b);
    EXPECT_EQ(&b.world(), &second.world());
}

// Follows one request through its three effects: the log line, the registry entry and the
// forwarded call. The registry key is "AD_" followed by the placement, so "Video" is stored as
// "AD_Video".
TEST(PlatformFacade, AdRequestLogsRegistersAndForwards) {
    Bridge bridge;
    host::LogCapture logs;
    bridge.facade.ShowVideo(bridge.rewards.callback(bridge.game.settings()));
    EXPECT_TRUE(logs.contains("播放广告，type：AT_RewardVideo,placeId:Video"));
    EXPECT_EQ(bridge.facade.TestPlaceId, "Video");
    EXPECT_TRUE(bridge.facade.mIsShowingAd);
    EXPECT_TRUE(bridge.facade.mCallBacks.contains("AD_Video"));
    // Compares the whole list, so a request forwarded twice would fail as well as one not
    // forwarded.
    EXPECT_EQ(bridge.platform.calls, std::vector<std::string>{"ShowAd AT_RewardVideo Video"});

    bridge.facade.ShowBanner();
    bridge.facade.ShowInterstitial();
    EXPECT_TRUE(logs.contains("播放广告，type：AT_Banner_Bottom,placeId:Banner"));
    EXPECT_TRUE(logs.contains("播放广告，type：AT_Interstitial,placeId:Interstitial"));
    EXPECT_EQ(bridge.platform.calls, (std::vector<std::string>{"ShowAd AT_RewardVideo Video", "ShowAd AT_Banner_Bottom Banner",
                                                               "ShowAd AT_Interstitial Interstitial"}));
    // Banner and interstitial register an entry too, although the caller passes no callback: three
    // placements give three keys.
    EXPECT_EQ(bridge.facade.mCallBacks.size(), 3u);
}

TEST(PlatformFacade, CloseAdLogsAndForwardsTheType) {
    Bridge bridge;
    host::LogCapture logs;
    bridge.facade.CloseAd(AdsType::AT_Banner_Bottom);
    EXPECT_TRUE(logs.contains("关闭banner"));
    EXPECT_EQ(bridge.platform.calls, std::vector<std::string>{"CloseAd AT_Banner_Bottom"});
}

// The placement is checked first. If the throw came after registration, an entry would be left
// behind for an ad that was never asked for.
TEST(PlatformFacade, RequestWithoutPlacementFailsBeforeAnythingIsRegisteredOrForwarded) {
    Bridge bridge;
    EXPECT_THROW(bridge.facade.ShowAd(AdsType::AT_RewardVideo, "", bridge.rewards.callback(bridge.game.settings())),
                 std::invalid_argument);
    EXPECT_TRUE(bridge.facade.mCallBacks.empty());
    EXPECT_TRUE(bridge.platform.calls.empty());
    EXPECT_FALSE(bridge.facade.mIsShowingAd);
}

// Both requests use the key "AD_Video", so the second replaces the first. The first report calls
// and removes that entry, and the second finds none: 20 coins, not 40.
TEST(PlatformFacade, TwoVideosBeforeAnyReportCallOnlyTheSecondCallback) {
    Bridge bridge;
    RewardLog first, second;
    bridge.facade.ShowVideo(first.callback(bridge.game.settings()));
    bridge.facade.ShowVideo(second.callback(bridge.game.settings()));
    bridge.report("OnVideoAdReward", "4#1#Video###");
    bridge.report("OnVideoAdReward", "4#1#Video###");
    EXPECT_TRUE(first.statuses.empty());
    EXPECT_EQ(second.statuses, std::vector<CallBackStatus>{CallBackStatus::CALL_SUCCESS});
    EXPECT_EQ(bridge.coins(), 20);
}

// Statuses 8 and 9 are not final: the request stays open and only the counter moves, to 2. Status
// 1 then ends it, which makes 3 and pays 20 coins.
TEST(PlatformFacade, ShowAndClickReportsCallNothingButCount) {
    Bridge bridge;
    bridge.facade.ShowVideo(bridge.rewards.callback(bridge.game.settings()));
    bridge.report("OnVideoAdReward", "4#8#Video");
    bridge.report("OnVideoAdReward", "4#9#Video");
    EXPECT_TRUE(bridge.rewards.statuses.empty());
    EXPECT_TRUE(bridge.facade.mIsShowingAd);
    EXPECT_EQ(bridge.rewarded(), 2);

    bridge.report("OnVideoAdReward", "4#1#Video");
    EXPECT_EQ(bridge.rewards.statuses, std::vector<CallBackStatus>{CallBackStatus::CALL_SUCCESS});
    EXPECT_EQ(bridge.rewards.types, std::vector<std::int32_t>{4});
    EXPECT_EQ(bridge.coins(), 20);
    EXPECT_FALSE(bridge.facade.mCallBacks.contains("AD_Video"));
    EXPECT_FALSE(bridge.facade.mIsShowingAd);
    EXPECT_EQ(bridge.rewarded(), 3);

    // A repeated final report finds no entry, so the reward cannot be paid twice for one video.
    bridge.report("OnVideoAdReward", "4#1#Video");
    EXPECT_EQ(bridge.rewards.statuses.size(), 1u) << "a callback answers one request once";
}

// Status 15 is final like success, so the entry goes and the report counts, but the callback gets
// CALL_CLOSE and pays nothing.
TEST(PlatformFacade, CloseReportEndsTheRequestWithoutReward) {
    Bridge bridge;
    bridge.facade.ShowVideo(bridge.rewards.callback(bridge.game.settings()));
    bridge.report("OnVideoAdReward", "4#15#Video");
    EXPECT_EQ(bridge.rewards.statuses, std::vector<CallBackStatus>{CallBackStatus::CALL_CLOSE});
    EXPECT_EQ(bridge.coins(), 0);
    EXPECT_TRUE(bridge.facade.mCallBacks.empty());
    EXPECT_EQ(bridge.rewarded(), 1);
}

// A banner's entry is used up by its first final report, like any other, and showing the banner
// again must register a new one.
TEST(PlatformFacade, BannerReportRemovesItsCallbackUntilTheNextBanner) {
    Bridge bridge;
    bridge.facade.ShowBanner();
    ASSERT_TRUE(bridge.facade.mCallBacks.contains("AD_Banner"));
    bridge.report("OnVideoAdReward", "2#1#Banner###");
    EXPECT_FALSE(bridge.facade.mCallBacks.contains("AD_Banner"));
    EXPECT_EQ(bridge.rewarded() + bridge.inserted(), 0) << "banners are not counted";
    bridge.facade.ShowBanner();
    EXPECT_TRUE(bridge.facade.mCallBacks.contains("AD_Banner"));
}

// The type and placement in the report decide what it touches. Both reports name the interstitial,
// so they add 2 to its counter and leave the waiting video alone.
TEST(PlatformFacade, FinalReportWithoutRegistrationCallsNothingAndStillCounts) {
    Bridge bridge;
    bridge.facade.ShowVideo(bridge.rewards.callback(bridge.game.settings()));
    bridge.report("OnVideoAdReward", "3#1#Interstitial###");
    bridge.report("OnVideoAdReward", "3#8#Interstitial###");
    EXPECT_TRUE(bridge.rewards.statuses.empty());
    EXPECT_TRUE(bridge.facade.mCallBacks.contains("AD_Video"));
    EXPECT_EQ(bridge.inserted(), 2);
    EXPECT_EQ(bridge.rewarded(), 0);
}

// The same text that would end the request through OnVideoAdReward has no effect through
// AdStatusListen. Its three trailing separators give the six fields this entry point asks for, so
// it is not rejected either.
TEST(PlatformFacade, StatusReportsChangeNothing) {
    Bridge bridge;
    bridge.facade.ShowVideo(bridge.rewards.callback(bridge.game.settings()));
    // Capturing starts after ShowVideo because the request itself logs a line, which would break
    // the check for an empty log.
    host::LogCapture logs;
    bridge.report("AdStatusListen", "4#1#Video###");
    EXPECT_TRUE(bridge.rewards.statuses.empty());
    EXPECT_TRUE(bridge.facade.mIsShowingAd);
    EXPECT_EQ(bridge.rewarded(), 0);
    EXPECT_TRUE(logs.entries().empty());
}

// The entry must leave the registry before its callback runs. Removing the key afterwards would
// erase the request that the callback has just registered under the same name.
TEST(PlatformFacade, CallbackThatAsksForTheSamePlacementAgainKeepsTheNewRequest) {
    Bridge bridge;
    RewardLog retry;
    bool retried = false;
    bridge.facade.ShowVideo([&](const std::any&, CallBackStatus status) {
        if (status == CallBackStatus::CALL_LOADFALIED && !retried) {
            retried = true;
            // Runs while the facade is still handling the report, so this registers into the
            // registry in the middle of a delivery.
            bridge.facade.ShowVideo(retry.callback(bridge.game.settings()));
        }
    });
    bridge.report("OnVideoAdReward", "4#6#Video###");
    ASSERT_TRUE(retried);
    EXPECT_TRUE(bridge.facade.mCallBacks.contains("AD_Video"));
    // Answers the second request. The 20 coins can only come from the retry log, since the first
    // callback pays nothing.
    bridge.report("OnVideoAdReward", "4#1#Video###");
    EXPECT_EQ(retry.statuses, std::vector<CallBackStatus>{CallBackStatus::CALL_SUCCESS});
    EXPECT_EQ(bridge.coins(), 20);
}

// The entry point has to exist even though it does nothing; a message with an unknown name is
// logged as an error, as the next test shows.
TEST(PlatformFacade, LoginDataDoesNothing) {
    Bridge bridge;
    host::LogCapture logs;
    bridge.report("LoginData", "anything at all");
    EXPECT_TRUE(logs.entries().empty());
}

// The error ends up in the log and does not escape from the frame as an exception.
TEST(PlatformFacade, UnknownEntryPointIsAnError) {
    Bridge bridge;
    host::LogCapture logs;
    bridge.report("OnSomethingElse", "4#1#Video###");
    EXPECT_TRUE(logs.containsSubstring("no entry point named OnSomethingElse"));
}

// --- malformed reports ----------------------------------------------------------------------

struct MalformedReport {
    // The method name the message is sent to; the two entry points require different numbers of
    // fields.
    const char* entryPoint;
    std::string data;
    // A piece of text the logged message must contain, so that a report rejected for the wrong
    // reason fails the test.
    const char* fault;
};

// GoogleTest finds this by argument lookup, so it must stay in the namespace of the struct. It
// shortens long data: a million fours followed by "#1#Video" prints as 24 characters and "(1048584
// bytes)".
void PrintTo(const MalformedReport& c, std::ostream* out) {
    std::string shown = c.data.size() > 24 ? c.data.substr(0, 24) + "... (" + std::to_string(c.data.size()) + " bytes)" : c.data;
    *out << c.entryPoint << "(\"" << shown << "\")";
}

class RejectedReport : public testing::TestWithParam<MalformedReport> {};

// Sends a bad report while a video request is open, then checks that everything a good report
// would change is untouched.
TEST_P(RejectedReport, IsLoggedAsAnErrorAndChangesNothing) {
    const MalformedReport& c = GetParam();
    Bridge bridge;
    bridge.facade.ShowVideo(bridge.rewards.callback(bridge.game.settings()));
    // Starting from 5 tells an untouched counter from one that was reset to 0 or raised to 6.
    bridge.game.settings().setInt(settings_keys::AdRewarded, 5);
    host::LogCapture logs;

    bridge.report(c.entryPoint, c.data);

    // Stops the test when the log is empty, because front() below needs an entry.
    ASSERT_EQ(logs.entries().size(), 1u);
    const host::LogEntry& line = logs.entries().front();
    EXPECT_EQ(line.level, host::LogLevel::Error);
    EXPECT_NE(line.message.find("rejected"), std::string::npos) << line.message;
    EXPECT_NE(line.message.find(c.fault), std::string::npos) << line.message;
    EXPECT_LT(line.message.size(), 400u) << "a huge report is not copied whole into the log";
    EXPECT_TRUE(bridge.rewards.statuses.empty());
    EXPECT_TRUE(bridge.facade.mCallBacks.contains("AD_Video"));
    EXPECT_TRUE(bridge.facade.mIsShowingAd);
    EXPECT_EQ(bridge.rewarded(), 5);

    // The open request must still be answerable, so the rejection neither consumed its callback
    // nor stopped later messages.
    bridge.report("OnVideoAdReward", "4#1#Video###");
    EXPECT_EQ(bridge.rewards.statuses.size(), 1u) << "the game runs on";
}

// The field count is checked before the numbers: an empty text is one field, while "##" is three
// empty fields and fails at field 0 instead. Numbers take no spaces, plus sign or decimal point,
// and 2147483648 is one above the 32-bit maximum. The two megabyte-sized cases exercise a huge
// number and a huge field count. "4#1#Video##" has five fields, one short for AdStatusListen.
INSTANTIATE_TEST_SUITE_P(
    PlatformFacade, RejectedReport,
    testing::Values(MalformedReport{"OnVideoAdReward", "", "1 field, at least 3"},
                    MalformedReport{"OnVideoAdReward", "4#1", "2 fields, at least 3"},
                    MalformedReport{"OnVideoAdReward", "##", "field 0"},
                    MalformedReport{"OnVideoAdReward", "x#1#Video", "field 0 \"x\""},
                    MalformedReport{"OnVideoAdReward", "4#one#Video", "field 1 \"one\""},
                    MalformedReport{"OnVideoAdReward", "4# 1#Video", "field 1"},
                    MalformedReport{"OnVideoAdReward", "4#1 #Video", "field 1"},
                    MalformedReport{"OnVideoAdReward", "+4#1#Video", "field 0"},
                    MalformedReport{"OnVideoAdReward", "4.0#1#Video", "field 0"},
                    MalformedReport{"OnVideoAdReward", "2147483648#1#Video", "field 0"},
                    MalformedReport{"OnVideoAdReward", std::string(1 << 20, '4') + "#1#Video", "field 0"},
                    MalformedReport{"OnVideoAdReward", std::string(1 << 20, '#'), "field 0 \"\""},
                    MalformedReport{"AdStatusListen", "", "1 field, at least 6"},
                    MalformedReport{"AdStatusListen", "4#1#Video", "3 fields, at least 6"},
                    MalformedReport{"AdStatusListen", "4#1#Video##", "5 fields, at least 6"},
                    MalformedReport{"AdStatusListen", "4#-#Video###", "field 1"}));

// Both ends of the 32-bit range parse, and a type or status with no known meaning is not an error.
// The second report also shows that a megabyte of text in the last field is accepted.
TEST(PlatformFacade, NumbersAtTheEdgesOfTheRangeAreAccepted) {
    Bridge bridge;
    host::LogCapture logs;
    bridge.report("OnVideoAdReward", "-2147483648#2147483647#Video");
    bridge.report("AdStatusListen", "0#-1#x###" + std::string(1 << 20, 'p'));
    EXPECT_TRUE(logs.entries().empty());
}

// --- the simulated platform (no Java runtime) -----------------------------------------------

TEST(SimulatedPlatform, IsTheImplementationWhenThereIsNoJavaRuntime) {
    // The runtime is a process-wide setting that decides which platform is chosen, so one left
    // installed by another test would make the checks below meaningless.
    ASSERT_EQ(host::javaRuntime(), nullptr);
    TestWorld game;
    // Must exist before the facade is made, to catch the line logged when the platform is chosen.
    host::LogCapture logs;
    PlatformInterface& platform = PlatformComponent::Instance(game.world()).Platform();
    // Compares the dynamic type, so a derived platform would fail even though it also is a
    // PlatformInterface.
    EXPECT_EQ(typeid(platform), typeid(PlatformInterface));
    EXPECT_TRUE(logs.containsSubstring("Simulated Platform"));
    EXPECT_FALSE(logs.contains("Test Android Platform"));
}

// No frame is run here: the answer arrives inside the call. That works only if the facade
// registers the callback before it forwards the request, and the showing flag must end up false
// rather than be set again afterwards.
TEST(SimulatedPlatform, VideoCallsBackWithSuccessBeforeShowVideoReturns) {
    TestWorld game;
    PlatformComponent& facade = PlatformComponent::Instance(game.world());
    RewardLog rewards;
    facade.ShowVideo(rewards.callback(game.settings()));
    EXPECT_EQ(rewards.statuses, std::vector<CallBackStatus>{CallBackStatus::CALL_SUCCESS});
    EXPECT_EQ(rewards.types, std::vector<std::int32_t>{4});
    EXPECT_EQ(game.settings().getInt(settings_keys::PlayerMoney), 20);
    EXPECT_EQ(game.settings().getInt(settings_keys::AdRewarded), 1);
    EXPECT_TRUE(facade.mCallBacks.empty());
    EXPECT_FALSE(facade.mIsShowingAd);
}

// Only the interstitial raises the counter, to 1; the banner is answered and removed but not
// counted.
TEST(SimulatedPlatform, BannersAndInterstitialsSucceedAtOnceAndCount) {
    TestWorld game;
    PlatformComponent& facade = PlatformComponent::Instance(game.world());
    facade.ShowBanner();
    facade.ShowInterstitial();
    facade.CloseAd(AdsType::AT_Banner_Bottom);
    EXPECT_TRUE(facade.mCallBacks.empty());
    EXPECT_EQ(game.settings().getInt(settings_keys::AdInsert), 1);
}

TEST(SimulatedPlatform, TheIosPlatformKeepsEveryDefaultSoItsVideosSucceedAtOnce) {
    TestWorld game;
    PlatformComponent& facade = PlatformComponent::Instance(game.world());
    // Replaces the platform before the first request, so the video below goes to the iOS one.
    facade.mPlatform = std::make_unique<IOSComponent>(game.world());
    RewardLog rewards;
    facade.ShowVideo(rewards.callback(game.settings()));
    EXPECT_EQ(rewards.statuses, std::vector<CallBackStatus>{CallBackStatus::CALL_SUCCESS});
    EXPECT_EQ(facade.GetChannel(), "");
    EXPECT_EQ(facade.GetVersionCode(), 0);
}

// With no native side, each query gives an empty or false value, except the A/B lookup, which
// returns the default passed in.
TEST(SimulatedPlatform, QueriesAnswerTheirDefaults) {
    TestWorld game;
    PlatformComponent& facade = PlatformComponent::Instance(game.world());
    EXPECT_EQ(facade.GetChannel(), "");
    EXPECT_EQ(facade.GetDeviceId(), "");
    EXPECT_EQ(facade.GetVersionCode(), 0);
    EXPECT_FALSE(facade.IsVisitor());
    EXPECT_FALSE(facade.IsIphoneX());
    EXPECT_FALSE(facade.JoinQQGroup("123"));
    EXPECT_EQ(facade.GetAbTestKeyValue("menu", "A"), "A");
    EXPECT_EQ(facade.GetIDFVAndUA(), "");
}

// --- forwarding of the operations no screen calls -------------------------------------------

TEST(PlatformFacade, SentTeaEventJoinsKeysAndValuesWithBars) {
    // An optional value separates a missing string from an empty one in the input; both are sent
    // as "be_null".
    struct Case {
        std::map<std::string, std::optional<std::string>> values;
        const char* sent;
    };
    // The map is ordered by key, so the joined text is predictable. An empty map sends an empty
    // text with no bar, and spaces inside values are kept.
    const Case cases[] = {
        {{}, "SentTeaEvent level []"},
        {{{"stage", "3"}}, "SentTeaEvent level [stage|3]"},
        {{{"a", "1"}, {"b", ""}, {"c", std::nullopt}, {"d", "x y"}}, "SentTeaEvent level [a|1|b|be_null|c|be_null|d|x y]"},
    };
    // A fresh fixture for each case keeps the recorded calls to a single entry.
    for (const Case& c : cases) {
        Bridge bridge;
        bridge.facade.SentTeaEvent("level", c.values);
        EXPECT_EQ(bridge.platform.calls, std::vector<std::string>{c.sent});
    }
}

// An empty answer is not remembered, so the second call asks again. "store" is then kept, and the
// third call never reaches the platform: two recorded calls for three successful questions.
TEST(PlatformFacade, ChannelIsAskedForUntilItIsKnown) {
    Bridge bridge;
    EXPECT_EQ(bridge.facade.GetChannel(), "");
    bridge.platform.channelAnswer = "store";
    EXPECT_EQ(bridge.facade.GetChannel(), "store");
    bridge.platform.channelAnswer = "other";
    EXPECT_EQ(bridge.facade.GetChannel(), "store");
    EXPECT_EQ(bridge.platform.calls, (std::vector<std::string>{"GetChannel", "GetChannel"}));
}

// While the platform works, its answer "B" wins over the default "A". When it throws, the facade
// catches the exception, logs its text and returns the default, so callers need no handling of
// their own.
TEST(PlatformFacade, AbTestFailureIsLoggedAndGivesTheDefault) {
    Bridge bridge;
    host::LogCapture logs;
    EXPECT_EQ(bridge.facade.GetAbTestKeyValue("menu", "A"), "B");
    bridge.platform.failAbTest = true;
    EXPECT_EQ(bridge.facade.GetAbTestKeyValue("menu", "A"), "A");
    EXPECT_TRUE(logs.containsSubstring("the A/B service is down"));
}

// Unlike an ad request, a second login does not replace the first callback, yet it is still
// forwarded, so the platform sees two calls.
TEST(PlatformFacade, LoginKeepsTheFirstRegistrationAndLogsInWithOne) {
    Bridge bridge;
    int firstCalls = 0;
    bridge.facade.Login([&](const std::any&, CallBackStatus) { ++firstCalls; });
    bridge.facade.Login([](const std::any&, CallBackStatus) {});
    // Calls the registered function directly instead of sending a report; the empty data is fine
    // because neither callback reads it.
    bridge.facade.mCallBacks.at("Login")(std::any(), CallBackStatus::CALL_SUCCESS);
    EXPECT_EQ(firstCalls, 1);
    EXPECT_EQ(bridge.platform.calls, (std::vector<std::string>{"Login 1", "Login 1"}));
}

// The second argument does not reach the platform.
TEST(PlatformFacade, VibrateForwardsTheTimeOnly) {
    Bridge bridge;
    bridge.facade.Vibrate(40, true);
    EXPECT_EQ(bridge.platform.calls, std::vector<std::string>{"Vibrate 40"});
}

// Letter case and surrounding spaces do not matter, and "ipa" is already enough. "ip" is shorter
// than that and must give false without failing.
TEST(PlatformFacade, IsIpadReadsTheDeviceModel) {
    struct Case {
        const char* model;
        bool ipad;
    };
    for (Case c : {Case{"iPad13,4", true}, Case{"  IPAD Pro ", true}, Case{"iPhone14,2", false}, Case{"Desktop (Linux x86_64)", false},
                   Case{"ip", false}, Case{"ipa", true}}) {
        host::WorldConfig config;
        // The model is set in the configuration before the world is built from it, so each case
        // needs a world of its own.
        config.app.deviceModel = c.model;
        TestWorld game{STACKSERVE_TEST_FIXTURES, config};
        EXPECT_EQ(PlatformComponent::Instance(game.world()).IsIpad(), c.ipad) << c.model;
    }
}

}  // namespace

// The ad counters are held at the int limit, as coins are: counting one more at the limit keeps
// the limit (a wrapped counter would read as a large negative count).
TEST(SimulatedPlatform, AdCountersAtTheIntLimitStayThere) {
    TestWorld game;
    PlatformComponent& facade = PlatformComponent::Instance(game.world());
    constexpr std::int32_t limit = std::numeric_limits<std::int32_t>::max();
    // Both counters start at the limit, and the simulated platform reports success inside the two
    // calls below, so each has been asked to go past it by the time of the checks.
    game.settings().setInt(settings_keys::AdInsert, limit);
    game.settings().setInt(settings_keys::AdRewarded, limit);
    RewardLog rewards;
    facade.ShowInterstitial();
    facade.ShowVideo(rewards.callback(game.settings()));
    EXPECT_EQ(game.settings().getInt(settings_keys::AdInsert), limit);
    EXPECT_EQ(game.settings().getInt(settings_keys::AdRewarded), limit);
}
