/*
 * Passes log entries on to registered sinks and, when asked, to stderr. The level functions all go
 * through write(), which stamps the frame number and copies the sink list under one mutex, then
 * calls the sinks without it. RepeatFolder condenses runs of equal warnings or errors on the way
 * to stderr, and LogCapture is a sink that keeps what it gets.
 */
#include "host/log.h"

#include <algorithm>
#include <cstdio>
#include <mutex>

namespace host {
namespace {
struct LogState {
    std::mutex mutex;
    std::vector<std::pair<int, log::Sink>> sinks;
    int nextHandle = 1;
    std::function<long()> frame;
    bool echo = false;
    LogLevel echoFrom = LogLevel::Debug;
    log::RepeatFolder echoed{[](const LogEntry& e) {
        std::fprintf(stderr, "[%s] %.*s\n", logLevelName(e.level), int(e.message.size()), e.message.data());
    }};
};
// Built on first use, so code that logs while other statics are being set up finds it ready.
LogState& state() {
    static LogState s;
    return s;
}
}  // namespace

const char* logLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug: return "DEBUG";
        case LogLevel::Warning: return "WARNING";
        case LogLevel::Error: return "ERROR";
    }
    return "DEBUG";
}

namespace log {
void write(LogLevel level, std::string_view message) {
    auto& s = state();
    std::vector<Sink> sinks;
    LogEntry entry;
    entry.level = level;
    entry.message = std::string(message);
    {
        std::lock_guard lock(s.mutex);
        // Runs with the mutex held, so the frame source must not log or call anything here that
        // locks.
        entry.frame = s.frame ? s.frame() : 0;
        for (auto& [h, sink] : s.sinks) sinks.push_back(sink);
        if (s.echo && entry.level >= s.echoFrom) s.echoed.write(entry);
    }
    // Outside the lock, so that a sink may itself log or add and remove sinks.
    for (auto& sink : sinks) sink(entry);
}
void debug(std::string_view m) { write(LogLevel::Debug, m); }
void warning(std::string_view m) { write(LogLevel::Warning, m); }
void error(std::string_view m) { write(LogLevel::Error, m); }

int addSink(Sink sink) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    int h = s.nextHandle++;
    s.sinks.emplace_back(h, std::move(sink));
    return h;
}
void removeSink(int handle) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    std::erase_if(s.sinks, [&](auto& p) { return p.first == handle; });
}
void setFrameSource(std::function<long()> frame) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    s.frame = std::move(frame);
}
void setEchoToStderr(bool echo, LogLevel lowest) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    // Sends out a pending count, which would otherwise wait until the echo is used again.
    if (!echo) s.echoed.flush();
    s.echo = echo;
    s.echoFrom = lowest;
}

void RepeatFolder::write(const LogEntry& entry) {
    if (any_ && entry.level != LogLevel::Debug && entry.level == last_.level && entry.message == last_.message) {
        lastFrame_ = entry.frame;
        // `last_` stays, so the next equal entry starts a new count and is not written out again.
        if (++repeats_ >= kRepeatSummaryEvery) flush();
        return;
    }
    // Must come before `last_` changes, as the summary takes its level from there. Four equal
    // warnings and then another give the warning, "(repeated 3 times)" and the new entry.
    flush();
    out_(entry);
    any_ = true;
    last_ = entry;
}

void RepeatFolder::flush() {
    if (repeats_ == 0) return;
    LogEntry summary{lastFrame_, last_.level, repeats_ == 1 ? "(repeated once)" : "(repeated " + std::to_string(repeats_) + " times)"};
    repeats_ = 0;
    out_(summary);
}
}  // namespace log

LogCapture::LogCapture() {
    // The sink holds `this`, so it has to be removed before the object goes.
    handle_ = log::addSink([this](const LogEntry& e) { entries_.push_back(e); });
}
LogCapture::~LogCapture() { log::removeSink(handle_); }

bool LogCapture::contains(std::string_view message) const { return count(message) > 0; }
bool LogCapture::containsSubstring(std::string_view part) const {
    return std::any_of(entries_.begin(), entries_.end(),
                       [&](const LogEntry& e) { return e.message.find(part) != std::string::npos; });
}
int LogCapture::count(std::string_view message) const {
    return int(std::count_if(entries_.begin(), entries_.end(), [&](const LogEntry& e) { return e.message == message; }));
}
std::vector<std::string> LogCapture::messages() const {
    std::vector<std::string> out;
    for (auto& e : entries_) out.push_back(e.message);
    return out;
}

}  // namespace host
