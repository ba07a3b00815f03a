/*
 * Turns a live run of a World into the bytes of a recording, one block for each frame.
 * WatchedStore stands in front of the real settings store and reports first reads and writes,
 * while a log sink and a message observer report what a step produces. All of it gathers in
 * encoder_ until loaded() or frameDone() takes the block and passes it to write(), which also
 * keeps a copy in written_ for reports. The order is watch(), begin(), loaded(), then
 * frameStarting() and frameDone() in pairs, then finish(); before begin() and after finish() the
 * frame calls do nothing.
 */
#include "host/play_recorder.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <map>

#include "host/window_place.h"
#include "host/world_internals.h"

namespace host {

// --- the store as the recorder sees it ----------------------------------------------------------

class Recorder::WatchedStore : public SettingsStore {
public:
    WatchedStore(std::unique_ptr<SettingsStore> inner, Recorder& recorder) : inner_(std::move(inner)), recorder_(recorder) {}

    std::int32_t getInt(std::string_view key, std::int32_t fallback) override {
        std::int32_t v = inner_->getInt(key, fallback);
        firstRead(key, v);
        return v;
    }
    float getFloat(std::string_view key, float fallback) override {
        float v = inner_->getFloat(key, fallback);
        firstRead(key, v);
        return v;
    }
    std::string getString(std::string_view key, std::string_view fallback) override {
        std::string v = inner_->getString(key, fallback);
        firstRead(key, v);
        return v;
    }
    // A key that is there is recorded by the typed read that follows; one that is not, now.
    bool hasKey(std::string_view key) override {
        bool has = inner_->hasKey(key);
        if (!has && !seen(key)) startingValue({std::string(key), std::nullopt});
        return has;
    }
    // wrote() marks the key as seen, so a later read of the game's own value is not taken for a
    // starting value. The numbers 0, 1 and 2 are positions in SettingsBatch::Value, the same that
    // setMany() gets from index() and typedValue() switches on.
    void setInt(std::string_view key, std::int32_t v) override { wrote(key, 0), inner_->setInt(key, v); }
    void setFloat(std::string_view key, float v) override { wrote(key, 1), inner_->setFloat(key, v); }
    void setString(std::string_view key, std::string_view v) override { wrote(key, 2), inner_->setString(key, v); }
    void setMany(const SettingsBatch& batch) override {
        for (auto& e : batch.entries()) wrote(e.key, e.value.index());
        inner_->setMany(batch);
    }
    std::string savingProblem() override { return inner_->savingProblem(); }

    void testerWrite(const std::string& key, const SettingsBatch::Value& value) {
        seen_.insert(key);
        // The tester may change the type of a key the game wrote; saved() must then read it with
        // the new type.
        if (written_.count(key)) types_.insert_or_assign(key, value.index());
        // Goes straight to the inner store: through this class's own setters the key would count
        // as written by the game.
        std::visit([&](const auto& v) { write(*inner_, key, v); }, value);
    }

    // The final value of every key the game wrote, in key order.
    std::vector<RecordedSetting> saved() {
        std::vector<RecordedSetting> out;
        for (const std::string& key : written_) out.push_back({key, typedValue(key)});
        return out;
    }

private:
    bool seen(std::string_view key) const { return seen_.find(key) != seen_.end(); }

    // The value may be only the caller's fallback, so the inner store is asked whether the key
    // exists. On an empty store getInt("lives", 3) records "lives" as absent, not as 3.
    template <class T>
    void firstRead(std::string_view key, const T& value) {
        if (seen(key)) return;
        std::optional<SettingsBatch::Value> v;
        if (inner_->hasKey(key)) v = value;
        startingValue({std::string(key), std::move(v)});
    }
    // Reads before the recording begins are not the run's: the key is recorded when the run reads it.
    // Where the window stands is this desktop's, not the run's: a replay has no window to put back.
    void startingValue(RecordedSetting s) {
        if (!recorder_.recording() || isWindowPlaceKey(s.key)) return;
        seen_.insert(s.key);
        recorder_.encoder_.startingSetting(s);
    }
    // Writes before the recording begins set up the run's start (the value is recorded when read).
    void wrote(std::string_view key, std::size_t type) {
        if (!recorder_.recording() || isWindowPlaceKey(key)) return;
        seen_.insert(std::string(key));
        written_.insert(std::string(key));
        // The last write decides: a key set as an int and then as a float is read back as a float.
        types_.insert_or_assign(std::string(key), type);
    }
    static void write(SettingsStore& s, const std::string& key, std::int32_t v) { s.setInt(key, v); }
    static void write(SettingsStore& s, const std::string& key, float v) { s.setFloat(key, v); }
    static void write(SettingsStore& s, const std::string& key, const std::string& v) { s.setString(key, v); }
    // What a key the game wrote holds now, read with the type it was last written with.
    std::optional<SettingsBatch::Value> typedValue(const std::string& key) {
        if (!inner_->hasKey(key)) return std::nullopt;
        // at() finds an entry for every key of written_, because wrote() fills both together.
        switch (types_.at(key)) {
            case 0: return inner_->getInt(key);
            case 1: return inner_->getFloat(key);
            default: return inner_->getString(key);
        }
    }

    std::unique_ptr<SettingsStore> inner_;
    Recorder& recorder_;
    std::set<std::string, std::less<>> seen_;     // read or written since the recording began
    std::set<std::string, std::less<>> written_;  // written by the game
    std::map<std::string, std::size_t, std::less<>> types_;
};

// --- the file -------------------------------------------------------------------------------

namespace {
class FileOutput : public RecordingOutput {
public:
    explicit FileOutput(std::FILE* f) : file_(f) {}
    ~FileOutput() override { std::fclose(file_); }
    void write(std::string_view bytes) override {
        std::fwrite(bytes.data(), 1, bytes.size(), file_);
        std::fflush(file_);
    }

private:
    std::FILE* file_;
};
}  // namespace

std::unique_ptr<RecordingOutput> recordingFile(const std::string& path) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) throw std::runtime_error("cannot write the recording " + path);
    return std::make_unique<FileOutput>(f);
}

std::string newRecordingPath(const std::string& folder, int keep) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) throw std::runtime_error("cannot make the recordings folder " + folder + ": " + ec.message());
    std::vector<fs::path> old;
    // The error_code forms end the walk on a failure instead of throwing, so a folder that cannot
    // be listed only means that no old recordings are removed.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (it->path().extension() == kRecordingSuffix && it->is_regular_file(ec)) old.push_back(it->path());
    std::sort(old.begin(), old.end());  // named by their start: oldest first
    // With keep = 5 and 7 old files, i runs while i + 4 < 7: the three oldest go and four stay
    // beside the new one. A keep of 1 or less removes all the old ones.
    for (std::size_t i = 0; i + std::size_t(std::max(keep - 1, 0)) < old.size(); ++i) fs::remove(old[i], ec);
    auto now = std::chrono::system_clock::now();
    std::time_t t = std::chrono::system_clock::to_time_t(now);
    std::tm utc{};
    gmtime_r(&t, &utc);
    char name[64];
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    // Fields of fixed width, padded with zeros and largest unit first, make the order of the names
    // the order in time; the milliseconds tell apart two starts within one second.
    std::snprintf(name, sizeof name, "%04d%02d%02d-%02d%02d%02d-%03d", utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday,
                  utc.tm_hour, utc.tm_min, utc.tm_sec, int(ms));
    return (fs::path(folder) / (std::string(name) + std::string(kRecordingSuffix))).string();
}

// --- the recorder -------------------------------------------------------------------------

Recorder::Recorder(std::unique_ptr<RecordingOutput> output) : output_(std::move(output)) {}

Recorder::~Recorder() {
    // The sink holds a pointer to this recorder and must go with it; -1 means begin() never added
    // one.
    if (logSink_ >= 0) log::removeSink(logSink_);
}

std::unique_ptr<SettingsStore> Recorder::watch(std::unique_ptr<SettingsStore> store) {
    auto watched = std::make_unique<WatchedStore>(std::move(store), *this);
    // The caller owns the wrapper and store_ only borrows it, so it must still be alive when
    // finish() or a report reads the saved values.
    store_ = watched.get();
    return watched;
}

void Recorder::begin(World& world, RecordingHeader h) {
    world_ = &world;
    h.gameVersion = world.app().version;
    h.language = world.strings().language();
    h.screenWidth = screenWidth_ = world.screen().width;
    h.screenHeight = screenHeight_ = world.screen().height;
    scene_ = h.firstScene;
    // Goes out ahead of the header's block, since the magic and the version stand outside any
    // block.
    write(RecordingEncoder::start());
    encoder_.header(h);
    logSink_ = log::addSink([this](const LogEntry& e) { onLine(e); });
    WorldInternals::setMessageObserver(world, [this](const std::string& o, const std::string& m, const std::string& a) {
        if (!finished_) encoder_.message({o, m, a});
    });
    // The first scene's load counts as a step, so that its log lines land in the header's block.
    inStep_ = true;
}

void Recorder::loaded() {
    inStep_ = false;
    scene_ = world_->activeSceneName();
    write(encoder_.take());
}

void Recorder::onLine(const LogEntry& e) {
    // Lines logged between steps do not come from the game's step; they stay out of both the
    // digest and the recording.
    if (!inStep_ || finished_) return;
    RecordedLine line{e.level, e.message};
    digest_.add(e.frame, line);
    encoder_.line(line);
}

void Recorder::frameStarting(double delta, const InputState& input) {
    if (!recording()) return;
    // The size is recorded only when it changes, and before the frame record it applies to.
    if (world_->screen().width != screenWidth_ || world_->screen().height != screenHeight_) {
        screenWidth_ = world_->screen().width;
        screenHeight_ = world_->screen().height;
        encoder_.screen(screenWidth_, screenHeight_);
    }
    encoder_.frame(delta, input);
    realTime_ += delta;
    inStep_ = true;
}

void Recorder::frameDone() {
    if (!recording()) return;
    // Cleared before write() below, whose warning about the size limit would otherwise come back
    // through onLine() as a line of the game.
    inStep_ = false;
    frameEnds_.push_back(realTime_);
    if (world_->activeSceneName() != scene_) {
        scene_ = world_->activeSceneName();
        encoder_.sceneLoaded(scene_);
    }
    // The digest runs over all lines since begin(), not just those since the last one, so two runs
    // that part keep differing from there on.
    if (world_->time().frameCount() % kLogDigestEvery == 0) encoder_.digest(digest_);
    write(encoder_.take());
}

void Recorder::windowEvent(WindowEvent e) {
    if (recording()) encoder_.windowEvent(e);
}

void Recorder::testerWrite(const std::string& key, const SettingsBatch::Value& value) {
    // Without a watched store there is nowhere to put the value, so nothing is recorded either.
    if (!store_) return;
    store_->testerWrite(key, value);
    if (recording()) encoder_.testerWrite({key, value});
}

RecordingEnd Recorder::endNow() const {
    RecordingEnd e;
    e.log = digest_;
    if (store_) e.saved = store_->saved();
    return e;
}

void Recorder::finish() {
    if (!recording()) return;
    // A fresh encoder holds nothing but the end, as the parser refuses frame records in the end
    // block.
    RecordingEncoder closing;
    closing.end(endNow());
    write(closing.take());
    finished_ = true;
    WorldInternals::setMessageObserver(*world_, nullptr);
}

std::string Recorder::closedSoFar() const {
    RecordingEncoder closing;
    closing.end(endNow());
    return written_ + closing.take();
}

std::string Recorder::reportSoFar(double seconds) const {
    RecordingEnd e = endNow();
    double from = realTime_ - seconds;
    // Finds the first frame that ended after `from`. With frames ending at 1, 2, 3 and 4 and
    // seconds = 1.5, from is 2.5 and the index is 2, the frame that ended at 3. Asking for more
    // than was played gives 0.
    auto first = std::upper_bound(frameEnds_.begin(), frameEnds_.end(), from);
    e.reportFrom = long(first - frameEnds_.begin());
    RecordingEncoder closing;
    closing.end(e);
    return written_ + closing.take();
}

void Recorder::write(std::string bytes) {
    if (full_) return;
    // Once one block does not fit, all later ones are dropped too, even smaller ones, so the
    // recording ends after a whole block and has no gap in it.
    if (written_.size() + bytes.size() + 64 > kMaxRecordingBytes) {
        full_ = true;  // stops here: a longer file would be refused by the reader
        log::warning("the recording of this game reached " + std::to_string(kMaxRecordingBytes >> 20) +
                     " MB and stops here");
        return;
    }
    output_->write(bytes);
    written_ += bytes;
}

}  // namespace host
