// The Android implementation against the test class com.velmora.service.JniService: what
// each operation calls, what it does with the answers, and the reports that come back.
#include "platform_bridge/jni_component.h"

#include <gtest/gtest.h>

#include <functional>
#include <typeinfo>

#include "common/settings_keys.h"
#include "platform_bridge/jvm/jvm_environment.h"
#include "platform_bridge/platform_component.h"

namespace jvm_test {
namespace {

// Keeps the status of each reward callback in order, so a test can tell "not called yet" (empty)
// from "called once". The callback holds a pointer to this object, so the object must stay in
// place for as long as a report may still reach it.
struct Rewards {
    std::vector<CallBackStatus> statuses;
    ResultCallback callback() {
        return [this](const std::any&, CallBackStatus status) { statuses.push_back(status); };
    }
};

// Starts each test with a facade that has already made its Java side.
class JniPlatform : public JvmTest {
protected:
    // The base set-up comes first. Platform() then makes the implementation at once, and
    // javaCalls(), which hands over the recorded calls and forgets them, takes the "<init>()"
    // away. Without that, the first exact comparison in a test would have the constructor in it.
    void SetUp() override {
        JvmTest::SetUp();
        facade = &PlatformComponent::Instance(game.world());
        facade->Platform();
        javaCalls();  // its construction
    }
    // The answer is given as text whatever the method returns: "311" comes back from
    // getVersionCode as the number 311, "true" from isVisitor as a bool.
    void javaAnswers(const std::string& method, const std::string& value) {
        javaService().callVoid("answer", {method, value});
    }
    void javaThrowsIn(const std::string& method) { javaService().callVoid("throwOn", {method}); }
    // Arranges for Java to report through the native method named by entry when the given method
    // is called, so a test can have a report come in while the facade's own call is still running.
    // With otherThread the report comes from a second Java thread.
    void javaReportsAfter(const std::string& method, const std::string& entry, const std::string& data, bool otherThread = false) {
        javaService().callVoid("reportAfter", {method, entry, data, otherThread});
    }
    int counter(std::string_view key) { return game.settings().getInt(key); }

    testkit::TestWorld game;
    PlatformComponent* facade = nullptr;
};

// Uses the bare JvmTest so that the construction is still in the call record. The second
// Platform() must give the same address, and the single "<init>()" at the end shows that it made
// no second Java object.
TEST_F(JvmTest, WithAJavaVmTheFacadeTalksToJavaAndMakesItsObjectOnce) {
    testkit::TestWorld game;
    host::LogCapture logs;
    PlatformComponent& facade = PlatformComponent::Instance(game.world());
    PlatformInterface& platform = facade.Platform();
    EXPECT_EQ(typeid(platform), typeid(JniComponent));
    EXPECT_TRUE(logs.contains("Test Android Platform"));
    EXPECT_EQ(&facade.Platform(), &platform);
    EXPECT_EQ(javaCalls(), "<init>()");
}

// Makes the implementation directly, since the class name is a constructor argument. The failed
// lookup must also clear the VM's exception: with one pending, most further JNI calls are not
// allowed.
TEST_F(JvmTest, MissingAndroidClassIsAClearError) {
    testkit::TestWorld game;
    try {
        JniComponent jni(game.world(), "com.velmora.service.Gone");
        FAIL() << "made";
    } catch (const host::JavaError& e) {
        EXPECT_NE(std::string(e.what()).find("Java class com.velmora.service.Gone not found"), std::string::npos) << e.what();
    }
    EXPECT_FALSE(javaExceptionPending());
}

// One row of the table below: run makes the call through the facade or its implementation, and
// javaCalls is the whole record expected from it, in the form name(arguments) with strings in
// quotes.
struct Operation {
    const char* name;
    std::function<void(PlatformComponent&)> run;
    const char* javaCalls;  // "" when the operation has no Java call
};

// GoogleTest finds this by argument lookup and shows the operation's name in a failure, where it
// would otherwise dump the struct's bytes.
void PrintTo(const Operation& o, std::ostream* out) { *out << o.name; }

class EveryOperation : public JniPlatform, public testing::WithParamInterface<Operation> {};

// The comparison is exact, so an extra Java call fails as surely as a missing one. Some rows also
// check the returned value inside run.
TEST_P(EveryOperation, CallsItsJavaMethodWithItsArguments) {
    GetParam().run(*facade);
    EXPECT_EQ(javaCalls(), GetParam().javaCalls);
}

using P = PlatformComponent&;
// Several rows pin a changed argument: Vibrate(40, true) reaches Java as 120, the pair item and
// grill as "item|grill", and DownloadApp passes no address on. The lambda at the end turns the
// name into part of the test's name, so names must be unique and hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    JniPlatform, EveryOperation,
    testing::Values(
        Operation{"ShowBanner", [](P p) { p.ShowBanner(); }, "showAd(2, \"Banner\")"},
        Operation{"ShowInterstitial", [](P p) { p.ShowInterstitial(); }, "showAd(3, \"Interstitial\")"},
        Operation{"ShowVideo", [](P p) { p.ShowVideo([](const std::any&, CallBackStatus) {}); }, "showAd(4, \"Video\")"},
        Operation{"CloseAd", [](P p) { p.CloseAd(AdsType::AT_Banner_Bottom); }, "closeAd(2)"},
        Operation{"InitSdk", [](P p) { p.InitSdk(7); }, "initSdk(7)"},
        Operation{"HideLogo", [](P p) { p.HideLogo(); }, "hideLogo()"},
        Operation{"Vibrate", [](P p) { p.Vibrate(40, true); }, "vibrate(120)"},
        Operation{"IsIphoneX", [](P p) { EXPECT_FALSE(p.IsIphoneX()); }, ""},
        Operation{"CheckVersion", [](P p) { p.CheckVersion(); }, ""},
        Operation{"GetChannel", [](P p) { p.GetChannel(); }, "getChannel()"},
        Operation{"GetDeviceId", [](P p) { EXPECT_EQ(p.GetDeviceId(), ""); }, ""},
        Operation{"Login", [](P p) { p.Login([](const std::any&, CallBackStatus) {}); }, "onLogin(1)"},
        Operation{"IsVisitor", [](P p) { p.IsVisitor(); }, "isVisitor()"},
        Operation{"ToShare", [](P p) { p.ToShare("title", "content", "https://example.com/s?a=1"); },
                  "toShare(\"title\", \"content\", \"https://example.com/s?a=1\")"},
        Operation{"LogEvent", [](P p) { p.LogEvent("level_start"); }, ""},
        Operation{"LogEvent_KVTN", [](P p) { p.LogEvent_KVTN("first_win"); }, "onEvent(\"first_win\", \"\")"},
        Operation{"JoinQQGroup", [](P p) { p.JoinQQGroup("8842"); }, "joinQQGroup(\"8842\")"},
        Operation{"Rate", [](P p) { p.Rate(5); }, ""},
        Operation{"CopyToClipboard", [](P p) { p.CopyToClipboard("code 汉堡"); }, "copyTextToClipboard(\"code 汉堡\")"},
        Operation{"GetAbTestKeyValue", [](P p) { EXPECT_EQ(p.GetAbTestKeyValue("menu", "A"), "A"); }, "getAbTestKeyValue(\"menu\", \"A\")"},
        Operation{"SentTeaEvent", [](P p) { p.SentTeaEvent("buy", {{"item", "grill"}}); }, "sentTeaEvent(\"buy\", \"item|grill\")"},
        Operation{"SentQuorvelEvent", [](P p) { p.SentQuorvelEvent("open", "a|b"); }, "sentQuorvelEvent(\"open\", \"a|b\")"},
        Operation{"DownloadApp", [](P p) { p.DownloadApp("https://example.com/app"); }, "OnDownloadApp()"},
        Operation{"GetVersionCode", [](P p) { p.GetVersionCode(); }, "getVersionCode()"},
        Operation{"exitGame", [](P p) { p.exitGame(); }, "exitGame(0)"},
        Operation{"OnLoginOut", [](P p) { p.OnLoginOut(); }, "OnLoginOut()"},
        Operation{"GetIDFVAndUA", [](P p) { EXPECT_EQ(p.GetIDFVAndUA(), ""); }, ""},
        Operation{"OnCheckHotfix", [](P p) { p.Platform().OnCheckHotfix(); }, "OnCheckHotfix()"},
        Operation{"SubmitScore", [](P p) { p.Platform().SubmitScore(1, 900); }, ""},
        Operation{"OpenLeaderboards", [](P p) { p.Platform().OpenLeaderboards(); }, ""},
        Operation{"NormalJniMethod", [](P p) { p.Platform().NormalJniMethod("a.B.c", "void", ""); }, ""},
        Operation{"PositionedShowAd", [](P p) { p.Platform().ShowAd(4, "Video", 10, 20); }, ""}),
    [](const testing::TestParamInfo<Operation>& op) { return std::string(op.param.name); });

// The capture starts after SetUp, so both lines come from these two calls and not from the
// construction.
TEST_F(JniPlatform, InitSdkAndLoginWarnFirst) {
    host::LogCapture logs;
    facade->InitSdk(1);
    facade->Login([](const std::any&, CallBackStatus) {});
    EXPECT_TRUE(logs.contains("Test InitSdk Game"));
    EXPECT_TRUE(logs.contains("Test Login Game"));
}

// Covers the three return types that cross back: bool, string and int. The "B" differs from the
// default "A" passed in, so the default cannot pass for Java's answer.
TEST_F(JniPlatform, AnswersComeBackFromJava) {
    javaAnswers("isVisitor", "true");
    javaAnswers("joinQQGroup", "true");
    javaAnswers("getAbTestKeyValue", "B");
    javaAnswers("getVersionCode", "311");
    EXPECT_TRUE(facade->IsVisitor());
    EXPECT_TRUE(facade->JoinQQGroup("1"));
    EXPECT_EQ(facade->GetAbTestKeyValue("menu", "A"), "B");
    EXPECT_EQ(facade->GetVersionCode(), 311);
}

// A null and an empty answer both read as "" and neither is kept, so the first three questions
// each reach Java. Only "store-cn" is remembered.
TEST_F(JniPlatform, ChannelIsAskedOfJavaUntilItIsKnown) {
    javaService().callVoid("answerNull", {std::string("getChannel")});
    EXPECT_EQ(facade->GetChannel(), "");
    javaAnswers("getChannel", "");
    EXPECT_EQ(facade->GetChannel(), "");
    javaAnswers("getChannel", "store-cn");
    EXPECT_EQ(facade->GetChannel(), "store-cn");
    EXPECT_EQ(javaCalls(), "getChannel()\ngetChannel()\ngetChannel()");

    // With the facade's copy emptied the question goes on to the implementation, which answers
    // from its own copy: the right channel, with no Java call.
    facade->channel.clear();  // the implementation keeps its own copy as well
    EXPECT_EQ(facade->GetChannel(), "store-cn");
    EXPECT_EQ(javaCalls(), "");
}

// Zero counts as not known yet. The first question gets 0, the second asks again and keeps 12, and
// the third never sees the 13 now waiting in Java: three questions, two calls.
TEST_F(JniPlatform, VersionCodeIsAskedOfJavaUntilItIsNotZero) {
    javaAnswers("getVersionCode", "0");
    EXPECT_EQ(facade->GetVersionCode(), 0);
    javaAnswers("getVersionCode", "12");
    EXPECT_EQ(facade->GetVersionCode(), 12);
    javaAnswers("getVersionCode", "13");
    EXPECT_EQ(facade->GetVersionCode(), 12);
    EXPECT_EQ(javaCalls(), "getVersionCode()\ngetVersionCode()");
}

// The memory is a stored setting with one key per event name, set to 1 once the event has gone
// out.
TEST_F(JniPlatform, OneTimeEventIsSentOnceAndRemembered) {
    facade->LogEvent_KVTN("first_win");
    facade->LogEvent_KVTN("first_win");
    EXPECT_EQ(javaCalls(), "onEvent(\"first_win\", \"\")");
    EXPECT_EQ(game.settings().getInt(settings_keys::sentEvent("first_win")), 1);

    // Setting the key by hand is enough to hold the event back, so the check reads the store and
    // not just a list kept by this facade.
    game.settings().setInt(settings_keys::sentEvent("tutorial_done"), 1);  // sent in an earlier run
    facade->LogEvent_KVTN("tutorial_done");
    EXPECT_EQ(javaCalls(), "");
}

// Names and values alternate with "|" between them. An empty value and an absent one both become
// "be_null", which keeps the pairs in step; no pairs at all give an empty string.
TEST_F(JniPlatform, TeaEventWritesEmptyAndMissingValuesAsBeNull) {
    facade->SentTeaEvent("shop", {{"coins", "600"}, {"item", ""}, {"pack", std::nullopt}});
    facade->SentTeaEvent("empty", {});
    EXPECT_EQ(javaCalls(), "sentTeaEvent(\"shop\", \"coins|600|item|be_null|pack|be_null\")\nsentTeaEvent(\"empty\", \"\")");
}

// This operation has a default to fall back on, so the Java exception ends up in the log and the
// caller gets "A" as if nothing had happened.
TEST_F(JniPlatform, AbTestGivesTheDefaultWhenJavaThrows) {
    javaThrowsIn("getAbTestKeyValue");
    host::LogCapture logs;
    EXPECT_EQ(facade->GetAbTestKeyValue("menu", "A"), "A");
    EXPECT_FALSE(javaExceptionPending());
    EXPECT_TRUE(logs.containsSubstring("java.lang.IllegalStateException: getAbTestKeyValue failed on purpose")) << testing::PrintToString(logs.messages());
}

// Without a default the failure is thrown on as a JavaError, shown here for a method returning
// nothing and for one returning a bool. In both cases the VM's own exception is cleared first.
TEST_F(JniPlatform, OtherJavaFailuresReachTheCaller) {
    javaThrowsIn("showAd");
    EXPECT_THROW(facade->ShowVideo([](const std::any&, CallBackStatus) {}), host::JavaError);
    EXPECT_FALSE(javaExceptionPending());
    javaThrowsIn("isVisitor");
    EXPECT_THROW(facade->IsVisitor(), host::JavaError);
    EXPECT_FALSE(javaExceptionPending());
}

// --- reports from Java ----------------------------------------------------------------------

TEST_F(JniPlatform, RewardReportedDuringShowAdIsDeliveredNextFrame) {
    // Both reports are set up before ShowVideo, so they are made inside showAd, before that call
    // has returned. The fields are split by "#": 4 is the number ShowVideo passes to showAd, 1 is
    // read as success, and Video names the waiting callback.
    javaReportsAfter("showAd", "AdStatusListen", "4#1#Video###");
    Rewards rewards;
    javaReportsAfter("showAd", "OnVideoAdReward", "4#1#Video###");
    facade->ShowVideo(rewards.callback());
    EXPECT_TRUE(rewards.statuses.empty()) << "reports wait for the frame loop";
    EXPECT_TRUE(facade->mIsShowingAd);
    game.frame();
    EXPECT_EQ(rewards.statuses, std::vector<CallBackStatus>{CallBackStatus::CALL_SUCCESS});
    EXPECT_EQ(counter(settings_keys::AdRewarded), 1);
    EXPECT_FALSE(facade->mIsShowingAd);
    EXPECT_TRUE(facade->mCallBacks.empty());
}

// The report with 8 raises the counter but leaves the callback waiting; the later one with 1
// raises it again and calls back. So the counter goes 1, 2 while the callback runs once.
TEST_F(JniPlatform, ShowThenSuccessFromAnotherJavaThreadRewardsOnce) {
    Rewards rewards;
    facade->ShowVideo(rewards.callback());
    javaService().callVoid("report", {std::string("OnVideoAdReward"), std::string("4#8#Video")});
    game.frame();
    EXPECT_TRUE(rewards.statuses.empty());
    EXPECT_EQ(counter(settings_keys::AdRewarded), 1);

    // CloseAd serves only to set off the report: the banner is what gets closed, yet the report is
    // about the video, and that is the callback it must find.
    javaReportsAfter("closeAd", "OnVideoAdReward", "4#1#Video", true);
    facade->CloseAd(AdsType::AT_Banner_Bottom);
    game.frame();
    EXPECT_EQ(rewards.statuses, std::vector<CallBackStatus>{CallBackStatus::CALL_SUCCESS});
    EXPECT_EQ(counter(settings_keys::AdRewarded), 2);
}

// A rejected report must leave the callback, the showing flag and the counter as they were, so
// that a proper report could still finish the ad.
TEST_F(JniPlatform, MalformedReportFromJavaIsAnErrorAndChangesNothing) {
    Rewards rewards;
    facade->ShowVideo(rewards.callback());
    host::LogCapture logs;
    // No text, too few fields, a word for the first number, and a second field that is not an
    // ASCII digit.
    for (const char* report : {"", "4", "four#1#Video", "4#\xE2\x91\xA0#Video"})
        javaService().callVoid("report", {std::string("OnVideoAdReward"), std::string(report)});
    // This one splits into 200001 empty fields, so it passes the minimum of three and has to fail
    // on something else.
    javaService().callVoid("report", {std::string("OnVideoAdReward"), std::string(200000, '#')});
    game.frame();
    EXPECT_EQ(logs.count("PlatformComponent.OnVideoAdReward on 'Platform' failed: ad report \"4\" rejected: 1 field, at least 3 expected"), 1)
        << testing::PrintToString(logs.messages());
    // Adds one for each entry at error level: four short reports and the long one make five, so
    // each is logged exactly once.
    int errors = 0;
    for (const host::LogEntry& e : logs.entries()) errors += e.level == host::LogLevel::Error;
    EXPECT_EQ(errors, 5);
    EXPECT_TRUE(rewards.statuses.empty());
    EXPECT_TRUE(facade->mCallBacks.contains("AD_Video"));
    EXPECT_TRUE(facade->mIsShowingAd);
    EXPECT_EQ(counter(settings_keys::AdRewarded), 0);
}

// A late report must neither call back nor leave a line in the log.
TEST_F(JniPlatform, ReportsForADestroyedFacadeAreDropped) {
    Rewards rewards;
    facade->ShowVideo(rewards.callback());
    // The object goes away during the next frame, so that frame must run before the report is
    // sent. After it, facade must not be used again.
    game->destroy(facade->object());
    game.frame();  // removed, and its Java class closed with it
    host::LogCapture logs;
    javaService().callVoid("report", {std::string("OnVideoAdReward"), std::string("4#1#Video###")});
    game.frame();
    EXPECT_TRUE(rewards.statuses.empty());
    EXPECT_TRUE(logs.entries().empty()) << testing::PrintToString(logs.messages());

    // Instance makes a new facade in the same world and the reports reach it. A single status in
    // the list also shows that the old facade's callback did not run along with the new one.
    PlatformComponent& fresh = PlatformComponent::Instance(game.world());
    fresh.ShowVideo(rewards.callback());
    javaService().callVoid("report", {std::string("OnVideoAdReward"), std::string("4#1#Video###")});
    game.frame();
    EXPECT_EQ(rewards.statuses, std::vector<CallBackStatus>{CallBackStatus::CALL_SUCCESS});
}

}  // namespace
}  // namespace jvm_test
