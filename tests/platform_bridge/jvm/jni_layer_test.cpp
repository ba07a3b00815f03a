// The host's JNI layer against a real VM: strings, lookups, Java exceptions, threads and the
// native entry points through which Java reports.
#include <gtest/gtest.h>

#include <thread>

#include "host/jni/jni_support.h"
#include "platform_bridge/jvm/jvm_environment.h"

namespace jvm_test {
namespace {

using host::JavaType;
// Short names that let a method table read like a signature: {"showAd", {I, S}, V} is showAd(int,
// String) returning nothing.
constexpr JavaType I = JavaType::Int, S = JavaType::String, V = JavaType::Void;

// Records the messages delivered to its object.
struct MessageRecorder : host::Behaviour {
    // Method and argument are joined by one space, so an empty argument leaves the space at the
    // end, as in "LoginData ".
    std::vector<std::string> received;
    void onMessage(std::string_view method, std::string_view argument) override {
        received.push_back(std::string(method) + " " + std::string(argument));
    }
};

// Describes the test's Java class with just the given static methods. The report fields stay
// unset; ReportRig fills them in.
host::JavaClassDescription serviceSpec(std::vector<host::JavaMethod> methods) {
    host::JavaClassDescription description;
    description.className = kServiceClass;
    description.staticMethods = std::move(methods);
    return description;
}

// Text is a std::string and not a char pointer, so that a zero byte can stand in the middle.
struct Utf8Case {
    std::string text;
    std::string back;  // what comes back from Java
    int javaLength;    // UTF-16 units
};

void PrintTo(const Utf8Case& c, std::ostream* out) { *out << testing::PrintToString(c.text); }

class JavaStrings : public JvmTest, public testing::WithParamInterface<Utf8Case> {};

// The length is checked on the Java side as well, since text garbled on the way in and ungarbled
// on the way out would pass the echo alone.
TEST_P(JavaStrings, CrossAsUtf8BothWays) {
    const Utf8Case& c = GetParam();
    EXPECT_EQ(javaService().callString("echo", {c.text}), c.back);
    EXPECT_EQ(javaService().callInt("lengthOf", {c.text}), c.javaLength);
}

// The zero byte and the character outside the BMP are where JNI's modified UTF-8 differs from the
// standard form. That character takes two UTF-16 units, so with the space and six letters the
// length is 9. Malformed input gives U+FFFD in place of the bad bytes: two for the overlong form,
// three for the surrogate, one for the cut end.
INSTANTIATE_TEST_SUITE_P(JniLayer, JavaStrings,
                         testing::Values(Utf8Case{"", "", 0}, Utf8Case{"Video", "Video", 5},
                                         Utf8Case{"播放广告", "播放广告", 4},
                                         Utf8Case{"\xF0\x9F\x8D\x94 burger", "\xF0\x9F\x8D\x94 burger", 9},  // outside the BMP
                                         Utf8Case{std::string("a\0b", 3), std::string("a\0b", 3), 3},
                                         Utf8Case{"\xFF", "\xEF\xBF\xBD", 1},              // not UTF-8 at all
                                         Utf8Case{"\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD", 2},  // overlong '/'
                                         Utf8Case{"\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD", 3},  // a surrogate
                                         Utf8Case{"caf\xC3", "caf\xEF\xBF\xBD", 4}));  // cut short

// Needs no VM, as the conversion is called directly. A lone half costs one replacement and must
// not swallow its neighbour, so the z survives; a proper pair becomes a single four-byte
// character.
TEST(JniStrings, HalfASurrogatePairFromJavaBecomesAReplacement) {
    EXPECT_EQ(host::jni::utf16ToUtf8(u"a\xD83Cz"), "a\xEF\xBF\xBDz");
    EXPECT_EQ(host::jni::utf16ToUtf8(u"\xDF54"), "\xEF\xBF\xBD");
    EXPECT_EQ(host::jni::utf16ToUtf8(u"\xD83C\xDF54"), "\xF0\x9F\x8D\x94");
}

// The three-byte character comes after 4194304 plain ones, so a cut at the end or a wrong count of
// bytes against units would show.
TEST_F(JvmTest, HugeStringsCrossWhole) {
    std::string big(4 << 20, 'x');
    big += "播";
    EXPECT_EQ(javaService().callString("echo", {big}), big);
}

// The class is looked up on opening, so open itself throws. The message must carry the VM's reason
// as well as the class name.
TEST_F(JvmTest, MissingClassIsAClearErrorWithNoJavaExceptionLeft) {
    host::JavaClassDescription description = serviceSpec({});
    description.className = "com.velmora.service.NoSuchService";
    try {
        runtime().open(description);
        FAIL() << "opened a class that does not exist";
    } catch (const host::JavaError& e) {
        EXPECT_NE(std::string(e.what()).find("Java class com.velmora.service.NoSuchService not found"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("NoClassDefFoundError"), std::string::npos) << e.what();
    }
    EXPECT_FALSE(javaExceptionPending());
}

TEST_F(JvmTest, MissingMethodIsAClearErrorWhenCalled) {
    // Opening succeeds although the class lacks two of the three declared methods; the error waits
    // until one of them is called.
    auto service = runtime().open(serviceSpec({{"noSuchMethod", {I}, V}, {"showAd", {S}, V}, {"echo", {S}, S}}));
    EXPECT_FALSE(javaExceptionPending());
    struct Case {
        const char* method;
        std::vector<host::JavaValue> args;
        const char* message;
    };
    // Three different checks: the class lacks the method in the declared signature, the method was
    // not declared in the description, or the arguments do not fit the declared parameters.
    const Case cases[] = {
        {"noSuchMethod", {std::int32_t(1)}, "com.velmora.service.JniService has no static method noSuchMethod(I)V"},
        {"showAd", {std::string("Video")}, "has no static method showAd(Ljava/lang/String;)V"},  // wrong signature
        {"hideLogo", {}, "static method hideLogo of com.velmora.service.JniService was not declared"},
        {"echo", {std::int32_t(3)}, "echo takes (String); the call does not fit"},
        {"echo", {}, "echo takes (String)"},
    };
    // ADD_FAILURE does not end the test, so the remaining cases still run.
    for (const Case& c : cases) {
        try {
            service->callStatic(c.method, c.args);
            ADD_FAILURE() << c.method << " was called";
        } catch (const host::JavaError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
        EXPECT_FALSE(javaExceptionPending()) << c.method;
    }
    // The failed calls must leave the opened class usable.
    EXPECT_EQ(service->callString("echo", {std::string("still works")}), "still works");
}

// throwOn goes through javaService() and the failing call through a second opening, so both reach
// the same Java class and its static state. The call is recorded although it throws.
TEST_F(JvmTest, JavaExceptionBecomesAnErrorDescribingIt) {
    auto service = runtime().open(serviceSpec({{"closeAd", {I}, V}}));
    javaService().callVoid("throwOn", {std::string("closeAd")});
    try {
        service->callVoid("closeAd", {std::int32_t(2)});
        FAIL() << "no error";
    } catch (const host::JavaError& e) {
        EXPECT_EQ(std::string(e.what()),
                  "com.velmora.service.JniService.closeAd(I)V threw: java.lang.IllegalStateException: closeAd failed on purpose");
    }
    EXPECT_FALSE(javaExceptionPending());
    EXPECT_EQ(javaCalls(), "closeAd(2)");
}

// FindClass on a freshly attached thread may use another class loader, so the call has to rely on
// the class found when it was opened.
TEST_F(JvmTest, ThreadTheVmHasNotSeenIsAttachedAndCanCallThroughAClassOpenedEarlier) {
    auto service = runtime().open(serviceSpec({{"showAd", {I, S}, V}}));
    std::string failure;
    // An exception leaving a std::thread would end the whole program, so its text is carried out
    // instead and read only after the join.
    std::thread native([&] {
        try {
            service->callVoid("showAd", {std::int32_t(4), std::string("Video")});
        } catch (const std::exception& e) {
            failure = e.what();
        }
    });
    native.join();
    EXPECT_EQ(failure, "");
    EXPECT_EQ(javaCalls(), "showAd(4, \"Video\")");
}

// --- reports from Java ----------------------------------------------------------------------

struct ReportRig {
    // The order of the members matters: the receiver is made in the game's world, and opened,
    // being last, is destroyed first, so the class stops reporting before the world goes away.
    testkit::TestWorld game;
    MessageRecorder& receiver = game->createObject("Receiver").add<MessageRecorder>();
    std::unique_ptr<host::JavaClass> opened;

    // Reports are addressed by object name, so reportObject must match the name given to
    // createObject above.
    explicit ReportRig(std::vector<std::string> entries = {"AdStatusListen", "OnVideoAdReward", "LoginData"}) {
        host::JavaClassDescription description = serviceSpec({});
        description.reportEntryPoints = std::move(entries);
        description.reportWorld = &game.world();
        description.reportObject = "Receiver";
        opened = runtime().open(description);
    }
    void javaReports(const std::string& entry, const std::string& data) {
        javaService().callVoid("report", {entry, data});
    }
};

// One frame delivers the three reports in the order they were made, and an empty one still
// arrives.
TEST_F(JvmTest, ReportArrivesAsAMessageAtTheStartOfTheNextFrame) {
    ReportRig rig;
    rig.javaReports("OnVideoAdReward", "4#1#视频###");
    rig.javaReports("AdStatusListen", "4#8#Video###");
    rig.javaReports("LoginData", "");
    EXPECT_TRUE(rig.receiver.received.empty()) << "nothing runs on the reporting thread";
    rig.game.frame();
    EXPECT_EQ(rig.receiver.received,
              (std::vector<std::string>{"OnVideoAdReward 4#1#视频###", "AdStatusListen 4#8#Video###", "LoginData "}));
}

// Each closeAd sets off one report from another thread, and a single frame must then deliver all
// 50, so none may be lost or arrive later.
TEST_F(JvmTest, ReportsFromOtherJavaThreadsArriveOnTheFrameLoop) {
    ReportRig rig;
    auto service = runtime().open(serviceSpec({{"closeAd", {I}, V}}));
    javaService().callVoid("reportAfter", {std::string("closeAd"), std::string("OnVideoAdReward"), std::string("2#15#Banner###"), true});
    for (int i = 0; i < 50; ++i) service->callVoid("closeAd", {std::int32_t(2)});
    rig.game.frame();
    ASSERT_EQ(rig.receiver.received.size(), 50u);
    EXPECT_EQ(rig.receiver.received.front(), "OnVideoAdReward 2#15#Banner###");
}

// A native method with no implementation throws UnsatisfiedLinkError in Java, so the test also
// checks that no exception is left behind.
TEST_F(JvmTest, ReportsStopWhenTheClassIsClosed) {
    ReportRig rig;
    rig.opened.reset();
    host::LogCapture logs;
    rig.javaReports("OnVideoAdReward", "4#1#Video###");
    EXPECT_FALSE(javaExceptionPending());
    rig.game.frame();
    EXPECT_TRUE(rig.receiver.received.empty());
    EXPECT_TRUE(logs.entries().empty());
}

// The capture must exist before the rig, whose constructor opens the class and logs the message.
// The entry point that does exist goes on working.
TEST_F(JvmTest, MissingReportEntryPointIsLoggedWhenTheClassIsOpened) {
    host::LogCapture logs;
    ReportRig rig({"OnVideoAdReward", "OnNoSuchReport"});
    EXPECT_TRUE(logs.contains(
        "com.velmora.service.JniService declares no native method OnNoSuchReport(Ljava/lang/String;)V: its reports cannot arrive"));
    EXPECT_FALSE(javaExceptionPending());
    rig.javaReports("OnVideoAdReward", "4#1#Video###");
    rig.game.frame();
    EXPECT_EQ(rig.receiver.received.size(), 1u);
}

}  // namespace
}  // namespace jvm_test
