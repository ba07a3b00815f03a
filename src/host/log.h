// The game's log: debug lines, warnings and errors, written exactly as the game words them.
// Sinks receive every entry; tests attach a LogCapture to assert on what was written.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace host {

enum class LogLevel { Debug, Warning, Error };
const char* logLevelName(LogLevel level);  // "DEBUG", "WARNING", "ERROR"

struct LogEntry {
    long frame = 0;  // frame number of the world that was stepping, 0 before the first frame
    LogLevel level = LogLevel::Debug;
    std::string message;
};

namespace log {
void debug(std::string_view message);
void warning(std::string_view message);
void error(std::string_view message);
void write(LogLevel level, std::string_view message);

using Sink = std::function<void(const LogEntry&)>;
int addSink(Sink sink);  // returns a handle for removeSink
void removeSink(int handle);
void setFrameSource(std::function<long()> frame);  // the frame number stamped on entries
// When true entries of `lowest` level and above are also echoed to stderr (off by default),
// repeats folded as below.
void setEchoToStderr(bool echo, LogLevel lowest = LogLevel::Debug);

// Hands entries on to a sink that writes them somewhere a person reads (a run's output, the
// terminal), folding repeats: a warning or error with the level and message of the entry before
// is counted instead of written (debug lines are the game's own account and stay whole), and the count goes out as "(repeated N times)" when a different entry
// comes, every kRepeatSummaryEvery repeats, and at flush(). The first entry is written as it is.
constexpr long kRepeatSummaryEvery = 1000;
class RepeatFolder {
public:
    explicit RepeatFolder(Sink out) : out_(std::move(out)) {}
    void write(const LogEntry& entry);
    void flush();  // says how often the last entry repeated, if it did

private:
    Sink out_;
    bool any_ = false;
    LogEntry last_;
    long repeats_ = 0;
    long lastFrame_ = 0;
};
}  // namespace log

// Collects entries while alive. Handy in tests:  LogCapture logs; ...; logs.contains("Unpause")
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogEntry>& entries() const { return entries_; }
    bool contains(std::string_view message) const;  // an entry whose message is exactly this
    bool containsSubstring(std::string_view part) const;
    int count(std::string_view message) const;
    std::vector<std::string> messages() const;
    void clear() { entries_.clear(); }

private:
    std::vector<LogEntry> entries_;
    int handle_;
};

}  // namespace host
