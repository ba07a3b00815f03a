// Records a run of the world as it is played (host/recording.h has the format): the program
// wraps the world's settings store with watch() when it makes the world, calls begin() before
// the first scene loads, frameStarting() and frameDone() around each step, and finish() at the
// end. Every frame's block is handed to the output as soon as the frame has run. The recorder
// must outlive the world (the world's store reports to it).
#pragma once

#include <functional>
#include <memory>
#include <set>
#include <string>

#include "host/recording.h"
#include "host/world.h"

namespace host {

// Where the blocks go: a file on the desktop, the browser's storage on the web.
class RecordingOutput {
public:
    virtual ~RecordingOutput() = default;
    virtual void write(std::string_view bytes) = 0;  // must be kept once it returns
};

// Writes to a file, flushing each block: a crash of the game loses nothing written before it.
std::unique_ptr<RecordingOutput> recordingFile(const std::string& path);

// A new recording's path in `folder` (made if missing), named by the time (UTC) it starts, so
// that names sort oldest first; the oldest are removed so that `keep` remain with the new one.
std::string newRecordingPath(const std::string& folder, int keep);

class Recorder {
public:
    explicit Recorder(std::unique_ptr<RecordingOutput> output);
    ~Recorder();
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;

    // The world's store, seen through the recorder: the first read of each key (the value the
    // run started from) and every key the game writes are recorded.
    std::unique_ptr<SettingsStore> watch(std::unique_ptr<SettingsStore> store);

    // Writes the header (the caller gives the seed, the first scene, contentDigest() of the
    // content folder and who records; the game version and screen come from the world); from
    // now on the log, stored values read and messages delivered are recorded.
    void begin(World& world, RecordingHeader header);
    void loaded();  // the first scene has loaded: its block is written
    void frameStarting(double delta, const InputState& input);
    void frameDone();
    void windowEvent(WindowEvent e);
    // A value the tester writes between frames (a script's set step); played back before the
    // frame that follows.
    void testerWrite(const std::string& key, const SettingsBatch::Value& value);
    // The end: the final log digest and the values the game saved. Nothing is recorded after.
    void finish();

    // The recording so far, closed with an end as if the run stopped now, marked as a bug
    // report whose last `seconds` of play are the ones it is about.
    std::string reportSoFar(double seconds) const;
    // The recording so far, closed with an end as if the run stopped now.
    std::string closedSoFar() const;
    const std::string& bytesSoFar() const { return written_; }
    bool recording() const { return world_ && !finished_; }

private:
    class WatchedStore;
    void write(std::string bytes);
    RecordingEnd endNow() const;
    void onLine(const LogEntry& e);

    std::unique_ptr<RecordingOutput> output_;
    World* world_ = nullptr;
    WatchedStore* store_ = nullptr;
    RecordingEncoder encoder_;
    std::string written_;  // every byte handed to the output (bug reports copy it)
    LogDigest digest_;
    bool inStep_ = false;
    bool finished_ = false;
    bool full_ = false;  // the recording reached its size limit and stopped
    int logSink_ = -1;
    std::string scene_;
    int screenWidth_ = 0, screenHeight_ = 0;
    std::vector<double> frameEnds_;  // real seconds at the end of each frame (bug reports)
    double realTime_ = 0;
};

}  // namespace host
