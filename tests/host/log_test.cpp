// Folding repeated log entries where a person reads them: the first as it is, then a count.
#include "host/log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Folded {
    std::vector<std::string> lines;
    host::log::RepeatFolder fold{[this](const host::LogEntry& e) {
        lines.push_back(std::to_string(e.frame) + " " + host::logLevelName(e.level) + " " + e.message);
    }};
    void write(long frame, host::LogLevel level, const std::string& message) { fold.write({frame, level, message}); }
};

TEST(RepeatFolder, ARepeatedErrorIsWrittenOnceThenCountedWhenAnotherEntryComes) {
    Folded f;
    for (long frame = 1; frame <= 5; ++frame) f.write(frame, host::LogLevel::Error, "Plate.onUpdate failed: broken");
    f.write(5, host::LogLevel::Debug, "Order is correct.");
    f.write(6, host::LogLevel::Error, "Plate.onUpdate failed: broken");
    f.write(7, host::LogLevel::Error, "Plate.onUpdate failed: broken");
    f.write(8, host::LogLevel::Warning, "Plate.onUpdate failed: broken");  // another level: another entry
    f.fold.flush();
    EXPECT_EQ(f.lines, (std::vector<std::string>{
                           "1 ERROR Plate.onUpdate failed: broken",
                           "5 ERROR (repeated 4 times)",
                           "5 DEBUG Order is correct.",
                           "6 ERROR Plate.onUpdate failed: broken",
                           "7 ERROR (repeated once)",
                           "8 WARNING Plate.onUpdate failed: broken",
                       }));
}

TEST(RepeatFolder, ALongRunOfRepeatsIsSummarisedEveryThousandAndDebugLinesAreNeverFolded) {
    Folded f;
    for (long frame = 1; frame <= 2500; ++frame) f.write(frame, host::LogLevel::Error, "broken");
    f.write(2501, host::LogLevel::Debug, "touch stationary");
    f.write(2502, host::LogLevel::Debug, "touch stationary");
    EXPECT_EQ(f.lines, (std::vector<std::string>{
                           "1 ERROR broken",
                           "1001 ERROR (repeated 1000 times)",
                           "2001 ERROR (repeated 1000 times)",
                           "2500 ERROR (repeated 499 times)",
                           "2501 DEBUG touch stationary",
                           "2502 DEBUG touch stationary",
                       }));
}

// Sinks (the tests' LogCapture, the autoplayer's error count) still see every entry.
TEST(RepeatFolder, SinksStillReceiveEveryEntry) {
    host::LogCapture logs;
    for (int i = 0; i < 3; ++i) host::log::error("broken");
    EXPECT_EQ(logs.count("broken"), 3);
}

}  // namespace

namespace {

// The echo to stderr (the browser's console in the web build) can start at warnings: the
// game's debug lines, one a frame at times, then reach only the sinks.
TEST(LogEcho, FromWarningsOnTheDebugLinesStayOutOfStderrButNotOutOfTheSinks) {
    host::LogCapture logs;
    testing::internal::CaptureStderr();
    host::log::setEchoToStderr(true, host::LogLevel::Warning);
    host::log::debug("Patty is cooking");
    host::log::warning("settings store is saved again");
    host::log::error("Plate.onUpdate failed");
    host::log::setEchoToStderr(true);
    host::log::debug("Order is correct.");
    host::log::setEchoToStderr(false);
    std::string echoed = testing::internal::GetCapturedStderr();
    EXPECT_EQ(echoed,
              "[WARNING] settings store is saved again\n"
              "[ERROR] Plate.onUpdate failed\n"
              "[DEBUG] Order is correct.\n");
    EXPECT_TRUE(logs.contains("Patty is cooking"));
}

}  // namespace
