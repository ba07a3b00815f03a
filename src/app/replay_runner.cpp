/*
 * Steps a new game world through a recording's frames and checks that the game logs the same lines
 * again. The recording is loaded and matched against this game, then the world is built and loads
 * its first scene, then the frames are played and the end is checked. For each frame the recorded
 * input goes into the world, PlayedLines collects what the step logs, and compare() sets that
 * against the recorded lines. The first difference sets differs_, which stops further log checks
 * and makes a plain replay fail. With --rerecord a Recorder follows the same path and its file
 * replaces the old one.
 */
#include "app/replay_runner.h"

#include <filesystem>
#include <memory>

#include "app/game_world.h"
#include "app/headless_runner.h"
#include "app/picture_schedule.h"
#include "host/app_info.h"
#include "host/fields.h"
#include "host/recording.h"

namespace app {
namespace {

// Entries without a value are left out, so the result can be shorter than the input. A value that
// is neither an int nor a float is taken as a string.
std::vector<SettingWrite> writesOf(const std::vector<host::RecordedSetting>& settings) {
    std::vector<SettingWrite> out;
    for (const host::RecordedSetting& s : settings) {
        if (!s.value) continue;
        SettingWrite w;
        w.key = s.key;
        if (auto* i = std::get_if<std::int32_t>(&*s.value))
            w.type = SettingType::Int, w.intValue = *i;
        else if (auto* f = std::get_if<float>(&*s.value))
            w.type = SettingType::Float, w.floatValue = *f;
        else
            w.type = SettingType::String, w.stringValue = std::get<std::string>(*s.value);
        out.push_back(std::move(w));
    }
    return out;
}

// What the game logs while a frame (or the first load) runs, for comparing with the recording.
class PlayedLines {
public:
    // The sink holds `this`, so the object must stay where it is until the destructor removes the
    // sink; that is why copying is deleted.
    PlayedLines() {
        sink_ = host::log::addSink([this](const host::LogEntry& e) {
            if (!listening_) return;
            host::RecordedLine line{e.level, e.message};
            // The digest runs on over the whole replay while lines_ is emptied by each listen().
            // It also takes in the entry's frame number, which the line itself is not given.
            digest_.add(e.frame, line);
            lines_.push_back(std::move(line));
        });
    }
    ~PlayedLines() { host::log::removeSink(sink_); }
    PlayedLines(const PlayedLines&) = delete;
    PlayedLines& operator=(const PlayedLines&) = delete;

    // Must come right before the work to be checked: whatever is logged between heard() and the
    // next listen() reaches neither the lines nor the digest.
    void listen() {
        lines_.clear();
        listening_ = true;
    }
    // Ends the listening and returns a reference to the collected lines, which holds its contents
    // until the next listen() clears them.
    const std::vector<host::RecordedLine>& heard() {
        listening_ = false;
        return lines_;
    }
    const host::LogDigest& digest() const { return digest_; }

private:
    int sink_;
    bool listening_ = false;
    std::vector<host::RecordedLine> lines_;
    host::LogDigest digest_;
};

// One object plays one recording. Its stages share the world, the optional recorder and differs_,
// so they depend on the order in which run() calls them.
class Replay {
public:
    Replay(const AppOptions& options, std::ostream& err, host::PictureWriter& pictures)
        : options_(options), err_(err), pictures_(options.pictures, pictures, err) {}

    int run() {
        try {
            recording_ = host::loadRecording(options_.replayFile);
        } catch (const host::RecordingError& e) {
            err_ << e.what() << '\n';
            return kExitBadInput;
        }
        // startRecordingAgain() has to precede start(), because the world is built with a pointer
        // to the recorder. The || stops at the first stage that fails, which has already printed
        // its reason.
        if (!sameGame() || !startRecordingAgain() || !start()) return kExitBadInput;
        playFrames();
        // The recorded end describes the log and settings after the last frame, so it says nothing
        // about a replay stopped before that.
        if (!stoppedEarly_) checkEnd();
        // A re-recording is expected to be able to differ: recordedAgain() then says "(changed)"
        // but does not fail because of it.
        if (recorder_) return recordedAgain();
        summary();
        return differs_ || pictures_.failed() ? kExitFailed : kExitOk;
    }

private:
    const std::string& name() const { return options_.replayFile; }

    std::string thisVersion() const { return options_.appVersion.empty() ? host::buildVersion() : options_.appVersion; }

    // Another game version or content would play another game: refused unless forced.
    bool sameGame() {
        const host::RecordingHeader& h = recording_.header;
        std::string version = thisVersion();
        std::string content = host::contentDigest(options_.contentDir);
        if (h.gameVersion == version && h.contentDigest == content) return true;
        if (options_.rerecord) return true;  // made anew for this game: that is the point
        std::string what = name() + ": recorded by game version " + h.gameVersion + " with content " + h.contentDigest +
                           "; this is game version " + version + " with content " + content;
        if (!options_.force) {
            err_ << what << " (--force plays it anyway)\n";
            return false;
        }
        err_ << "stackserve: warning: " << what << "; played anyway (--force), so the log may differ\n";
        return true;
    }

    // --rerecord: the replay is recorded as a new play of the same input, into a file beside the
    // old one that replaces it at the end.
    bool startRecordingAgain() {
        if (!options_.rerecord) return true;
        try {
            recorder_ = std::make_unique<host::Recorder>(host::recordingFile(name() + ".new"));
        } catch (const std::exception& e) {
            err_ << "stackserve: " << e.what() << '\n';
            return false;
        }
        return true;
    }

    int recordedAgain() {
        recorder_->finish();
        recorder_.reset();
        std::error_code ec;
        // Rename replaces an existing file of that name. On an error the old recording keeps its
        // name and the function returns before reading it back.
        std::filesystem::rename(name() + ".new", name(), ec);
        if (ec) {
            err_ << "stackserve: cannot replace " << name() << ": " << ec.message() << '\n';
            return kExitFailed;
        }
        // The summary is read back from the file now in place. value() throws if that recording
        // has no end, so finish() must have written one.
        err_ << "stackserve: re-recorded " << name() << (differs_ ? " (changed)" : " (as before)") << ": "
             << host::endSummary(host::loadRecording(name()).end.value()) << '\n';
        return kExitOk;
    }

    bool start() {
        const host::RecordingHeader& h = recording_.header;
        GameWorldSetup setup;
        setup.contentDir = options_.contentDir;
        setup.seed = h.seed;
        // A plain replay tells the game the recorded version, even when --force let another
        // version through; a re-recording is a play of this game and carries its own version.
        setup.appVersion = recorder_ ? thisVersion() : h.gameVersion;
        setup.settings = writesOf(recording_.startingSettings);
        setup.soundSamples = false;
        setup.recorder = recorder_.get();
        world_ = makeGameWorld(setup);
        world_->screen().width = h.screenWidth;
        world_->screen().height = h.screenHeight;
        world_->strings().setLanguage(h.language);
        // The world already has its recorded screen size and language when begin() gets it. The
        // recorder's calls follow a fixed order: begin, loaded, then the calls of each frame, then
        // finish.
        if (recorder_)
            recorder_->begin(*world_, {.contentDigest = host::contentDigest(options_.contentDir), .seed = h.seed,
                                       .firstScene = h.firstScene, .recordedBy = h.recordedBy});
        // A negative reportFrom means the recording is not a bug report.
        if (recording_.end && recording_.end->reportFrom >= 0)
            err_ << "stackserve: " << name() << " is a bug report: the minute it is about starts after frame "
                 << recording_.end->reportFrom << '\n';
        // Listening starts only here, so lines logged while the world was being made are not
        // compared.
        played_.listen();
        try {
            world_->loadSceneNow(h.firstScene);
        } catch (const std::exception& e) {
            err_ << "stackserve: " << e.what() << '\n';
            return false;
        }
        if (recorder_) recorder_->loaded();
        // Loading the first scene counts as frame 0, with its own recorded lines; the stepped
        // frames are numbered from 1.
        compare(0, recording_.loadLog, played_.heard());
        pictures_.take(*world_);
        return true;
    }

    void playFrames() {
        long last = long(recording_.frames.size());
        // With 300 recorded frames, --replay-until 100 plays frames 1 to 100 and sets
        // stoppedEarly_, which skips checkEnd(). A limit of 300 or more changes nothing, and the
        // end is checked.
        if (options_.replayUntil && *options_.replayUntil < last) {
            last = *options_.replayUntil;
            stoppedEarly_ = true;
        }
        // Frame n is at index n - 1, since frame 0 is the load and is stored apart in loadLog.
        for (long n = 1; n <= last; ++n) playFrame(n, recording_.frames[std::size_t(n - 1)]);
        if (!options_.pictures.empty() && pictures_.lastFrame() > last)
            err_ << "stackserve: " << name() << " ends at frame " << last << ", before the last --picture frame\n";
    }

    // Everything recorded for the frame is put in place before step(): settings, window events,
    // screen size, messages and input. Moving one of them after the step would let the game see it
    // a frame late.
    void playFrame(long n, const host::RecordedFrame& f) {
        for (const host::RecordedSetting& s : f.testerWrites)
            if (recorder_ && s.value)
                recorder_->testerWrite(s.key, *s.value);
        // Without a recorder the writes go straight into the world's store; with one, the loop
        // above has handed them to testerWrite() instead.
        if (!recorder_)
            for (const SettingWrite& w : writesOf(f.testerWrites)) apply(w, world_->settings());
        if (recorder_)
            for (host::WindowEvent e : f.windowEvents) recorder_->windowEvent(e);
        // A frame without a screen entry keeps the size set by the header or an earlier frame.
        if (f.screen) {
            world_->screen().width = f.screen->first;
            world_->screen().height = f.screen->second;
        }
        for (const host::RecordedMessage& m : f.messages) world_->postMessage(m.object, m.method, m.argument);
        if (recorder_) recorder_->frameStarting(f.delta, f.input);
        world_->setInput(f.input);
        played_.listen();
        world_->step(f.delta);
        const auto& heard = played_.heard();
        if (recorder_) recorder_->frameDone();
        compare(n, f.log, heard);
        // This digest covers all lines heard since the load, not just this frame's. One differing
        // line would therefore upset the later digests too, so the check is dropped once differs_
        // is set.
        if (f.digest && !differs_ && !(*f.digest == played_.digest()))
            report(n, "the log's digest after frame " + std::to_string(n) + " is " + f.digest->text() + " in the recording, " +
                          played_.digest().text() + " played");
        // The scene name is compared after the step, when a scene loaded during the frame should
        // be the active one. An empty sceneLoaded means there is nothing to check.
        if (!f.sceneLoaded.empty() && !differs_ && world_->activeSceneName() != f.sceneLoaded)
            report(n, "frame " + std::to_string(n) + " loaded scene " + f.sceneLoaded + " in the recording, " +
                          world_->activeSceneName() + " played");
        pictures_.take(*world_);
    }

    // The first line that differs, with both lines; after it the replay plays on unchecked.
    void compare(long frame, const std::vector<host::RecordedLine>& recorded, const std::vector<host::RecordedLine>& played) {
        if (differs_) return;
        // Running to the longer list makes a missing or extra line a difference. With 2 recorded
        // and 3 played lines that otherwise agree, i = 2 is reported with "(no line)" as the
        // recorded one.
        std::size_t n = std::max(recorded.size(), played.size());
        for (std::size_t i = 0; i < n; ++i) {
            bool same = i < recorded.size() && i < played.size() && recorded[i] == played[i];
            if (same) continue;
            auto text = [&](const std::vector<host::RecordedLine>& lines) {
                return i < lines.size() ? host::lineText(frame, lines[i]) : std::string("(no line)");
            };
            report(frame, "the replay differs from the recording at frame " + std::to_string(frame) + ":\n  recorded: " +
                              text(recorded) + "\n  played:   " + text(played));
            return;
        }
    }

    // Sets differs_, which is not cleared again during the run. Callers that want only the first
    // difference shown must test it themselves.
    void report(long, const std::string& what) {
        err_ << "stackserve: " << name() << ": " << what << '\n';
        differs_ = true;
    }

    // The recorded end: the whole log's digest and every value the game saved.
    void checkEnd() {
        // A recording cut off before its end has nothing to compare here, so this is only a notice
        // and does not make the replay fail.
        if (!recording_.end) {
            err_ << "stackserve: " << name() << " ends at frame " << recording_.frames.size()
                 << " without its end (the game stopped while it was recording): played what there is\n";
            return;
        }
        long frame = long(recording_.frames.size());
        if (!differs_ && !(recording_.end->log == played_.digest()))
            report(frame, "the log's digest at the end is " + recording_.end->log.text() + " in the recording, " +
                              played_.digest().text() + " played");
        // Unlike the log checks, this loop does not look at differs_, so each saved value that
        // differs gets its own message, even after the log has differed.
        for (const host::RecordedSetting& s : recording_.end->saved) {
            auto now = storedValue(s);
            if (now != s.value)
                report(frame, "the saved value " + s.key + " is " + host::settingValueText(s.value) + " in the recording, " +
                                  host::settingValueText(now) + " played");
        }
    }

    // Reads the key with the getter of the recorded type, so the two values can be compared
    // directly. A missing key gives an empty optional, which equals a value recorded as absent.
    std::optional<host::SettingsBatch::Value> storedValue(const host::RecordedSetting& s) {
        host::SettingsStore& store = world_->settings();
        if (!store.hasKey(s.key)) return std::nullopt;
        if (!s.value) return std::string("(a value)");  // recorded absent: any value differs
        switch (s.value->index()) {
            case 0: return store.getInt(s.key);
            case 1: return store.getFloat(s.key);
            default: return store.getString(s.key);
        }
    }

    void summary() {
        if (differs_) return;
        // When stopped early the limit is the number of frames played: 100 for --replay-until 100,
        // however long the recording is.
        long frames = stoppedEarly_ ? *options_.replayUntil : long(recording_.frames.size());
        err_ << "stackserve: replayed " << name() << ": " << frames << " frames, the same log (" << played_.digest().lines
             << " lines, digest " << played_.digest().text() << ")"
             << (recording_.end && !stoppedEarly_ ? " and saved values" : "") << '\n';
    }

    const AppOptions& options_;
    std::ostream& err_;
    // Declared after options_ and err_, as the constructor builds it from the same arguments; the
    // writer it refers to belongs to the caller of runReplay().
    PictureSchedule pictures_;
    host::Recording recording_;
    PlayedLines played_;
    std::unique_ptr<host::Recorder> recorder_;  // --rerecord; before the world: it watches the world's store
    std::unique_ptr<host::World> world_;
    bool differs_ = false;
    bool stoppedEarly_ = false;
};

}  // namespace

int runReplay(const AppOptions& options, std::ostream& err, host::PictureWriter& pictures) {
    Replay replay(options, err, pictures);
    return replay.run();
}

}  // namespace app
