/*
 * Runs the game frame by frame without a window, with input from an optional script, sending the
 * log to one stream and chosen frames to a picture writer. HeadlessRun loads the script, builds
 * the world with its first scene, plays the steps and then idles up to the last frame wanted.
 * Frames all pass through frame(), which keeps recorder, world and pictures in step, while down_
 * and pointer_ carry the pointer from one step to the next. A ScriptError ends the run at once; a
 * failed absence check or picture only changes the exit status. Replays go to runReplay instead.
 */
#include "app/headless_runner.h"

#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>

#include "app/game_world.h"
#include "app/picture_schedule.h"
#include "app/replay_runner.h"
#include "app/script.h"
#include "host/fields.h"
#include "host/log.h"
#include "host/pointing.h"
#include "host/scene_files.h"
#include "host/world.h"

namespace app {
namespace {

using Kind = ScriptStep::Kind;

// The most frames one wait may take.
constexpr long long kMaxWaitFrames = 10'000'000'000;

// One log entry on one line, whatever the message holds.
std::string oneLine(const std::string& message) {
    // Line breaks become the two characters of their escape, so an entry stays one line of three
    // fields parted by tabs: frame, level, message.
    std::string out;
    for (char c : message) {
        if (c == '\n')
            out += "\\n";
        else if (c == '\r')
            out += "\\r";
        else
            out += c;
    }
    return out;
}

// Sends the game's log to `out` for the life of the run, an entry repeated frame after frame
// folded into a count.
class LogToStream {
public:
    // out is kept by reference and has to outlive this object.
    explicit LogToStream(std::ostream& out)
        : fold_([&out](const host::LogEntry& e) {
              // Flushed entry by entry, so the lines are out even if the process ends abruptly.
              out << e.frame << '\t' << host::logLevelName(e.level) << '\t' << oneLine(e.message) << '\n' << std::flush;
          }) {
        handle_ = host::log::addSink([this](const host::LogEntry& e) { fold_.write(e); });
    }
    // The sink goes first, so that no entry can arrive while the folder writes out the repeats it
    // still holds.
    ~LogToStream() {
        host::log::removeSink(handle_);
        fold_.flush();
    }
    // The sink holds this object's address, and a copy would remove the same handle a second time.
    LogToStream(const LogToStream&) = delete;
    LogToStream& operator=(const LogToStream&) = delete;

private:
    host::log::RepeatFolder fold_;
    int handle_;
};

const char* phaseName(host::TouchPhase p) {
    switch (p) {
        case host::TouchPhase::Began: return "began";
        case host::TouchPhase::Moved: return "moved";
        case host::TouchPhase::Stationary: return "stationary";
        case host::TouchPhase::Ended: return "ended";
    }
    // Reached only by a value outside the enum.
    return "?";
}

// One run of the game, good for a single call of run(). The options, the error stream and the
// writer are held by reference and must outlive it.
class HeadlessRun {
public:
    HeadlessRun(const AppOptions& options, std::ostream& err, host::PictureWriter& pictures)
        : options_(options), err_(err), pictures_(options.pictures, pictures, err) {}

    // Returns the exit status. The script is loaded before the world is made, so a bad script
    // stops the run before a recording is opened or a scene loaded.
    int run() {
        std::optional<Script> script;
        try {
            if (!options_.scriptFile.empty()) script = loadScript(options_.scriptFile);
        } catch (const ScriptError& e) {
            err_ << e.what() << '\n';
            return kExitBadInput;
        }
        if (!start()) return kExitBadInput;
        // Takes the scene as loaded, before its first step.
        pictures_.take(*world_);
        try {
            if (script) play(*script);
            finish(script.has_value());
        } catch (const ScriptError& e) {
            err_ << e.what() << '\n';
            // A failing step still finishes the recording of the frames before it.
            if (recorder_) recorder_->finish();
            return kExitBadInput;
        }
        if (recorder_) recorder_->finish();
        return pictures_.failed() || checksFailed_ ? kExitFailed : kExitOk;
    }

private:
    // --- set-up ---------------------------------------------------------------------------------

    // --record: the run is recorded as a player's would be.
    bool startRecording(GameWorldSetup& setup) {
        // True also when no recording was asked for; false means the reason is already on err.
        if (options_.recordFile.empty()) return true;
        if (!options_.sceneFile.empty()) {
            err_ << "stackserve: --record records scenes of the content folder, not --scene-file\n";
            return false;
        }
        try {
            recorder_ = std::make_unique<host::Recorder>(host::recordingFile(options_.recordFile));
        } catch (const std::exception& e) {
            err_ << "stackserve: " << e.what() << '\n';
            return false;
        }
        // Only lent: recorder_ stays the owner and has to live as long as the world.
        setup.recorder = recorder_.get();
        return true;
    }

    // Builds the world and loads the first scene. On false the reason has been written to err, and
    // run() gives up without playing a frame.
    bool start() {
        GameWorldSetup setup;
        if (!startRecording(setup)) return false;
        setup.contentDir = options_.contentDir;
        setup.dataDir = options_.dataDir;  // the program's main names the default folder
        setup.seed = options_.seed;
        setup.appVersion = options_.appVersion;
        setup.fixedDelta = options_.delta;
        setup.settings = options_.settings;
        setup.soundSamples = false;
        std::string scene = options_.sceneName;
        if (!options_.sceneFile.empty()) {
            // Without a given name the file's own is used: "tests/Shop.json" stands for the scene
            // "Shop", and reloading "Shop" reads that file again.
            if (!options_.sceneNameGiven) scene = std::filesystem::path(options_.sceneFile).stem().string();
            setup.sceneFile = options_.sceneFile;
            setup.sceneFileName = scene;
        }
        world_ = makeGameWorld(setup);
        // Set before the scene loads, so that its objects find this size from the start.
        world_->screen().width = options_.screenWidth;
        world_->screen().height = options_.screenHeight;
        // begin and loaded stand on either side of the first scene's load; neither call can move
        // across loadSceneNow.
        if (recorder_)
            recorder_->begin(*world_, {.contentDigest = host::contentDigest(options_.contentDir), .seed = options_.seed,
                                       .firstScene = scene, .recordedBy = "headless"});
        try {
            world_->loadSceneNow(scene);
        } catch (const std::exception& e) {
            err_ << "stackserve: " << e.what() << '\n';
            return false;
        }
        if (recorder_) recorder_->loaded();
        return true;
    }

    // --- frames ---------------------------------------------------------------------------------

    bool atLastFrame() const { return options_.frames && world_->time().frameCount() >= *options_.frames; }

    // Runs one frame with this input; false (and no frame) once the run has reached its end.
    bool frame(host::InputState input) {
        if (atLastFrame()) return false;
        // The recorder gets the input first, because the next line moves it away.
        if (recorder_) recorder_->frameStarting(options_.delta, input);
        world_->setInput(std::move(input));
        world_->step(options_.delta);
        if (recorder_) recorder_->frameDone();
        // After the step, so a picture shows the frame that was just run.
        pictures_.take(*world_);
        return true;
    }

    // What the pointer does in a frame without a new event: a held button stays held, a finger
    // that is down rests where it is.
    host::InputState idle() const {
        // A resting finger is reported twice, as a held button and as a stationary touch, to match
        // what touch() sends.
        host::InputState s = host::pointerResting(pointer_, down_ != Down::None);
        if (down_ == Down::Touch) s.touches.push_back({host::TouchPhase::Stationary, pointer_});
        return s;
    }

    // Zero or a negative n runs nothing and counts as done; finish() relies on that.
    bool frames(long n) {
        for (long i = 0; i < n; ++i)
            if (!frame(idle())) return false;
        return true;
    }

    // After the script: up to --frames, or else up to the last picture (one frame at least
    // when nothing else says how long to run).
    void finish(bool hadScript) {
        // With --frames the limit alone decides: the run idles until frame() refuses.
        if (options_.frames) {
            while (frame(idle())) {
            }
            return;
        }
        // A frame number, not a count. If the last picture is due at frame 120 and the script
        // ended at 45, 75 frames follow; if it ended at 130, the difference is -10 and none do.
        long until = hadScript ? 0 : 1;
        if (!pictures_.empty()) until = std::max(until, pictures_.lastFrame());
        frames(until - world_->time().frameCount());
    }

    // --- the script -------------------------------------------------------------------------------

    // Plays the steps in order; --frames may end the run first, which is said on err.
    void play(const Script& script) {
        for (const ScriptStep& step : script.steps) {
            // The limit is checked before each step, so steps that take no frame are not run past
            // it either. With --frames 10, a first step that waits 10 frames completes and the
            // next one is reported as cut "before". A cut can only come from the limit, so
            // options_.frames holds a value below.
            const char* cut = atLastFrame() ? "before" : !run(script, step) ? "during" : nullptr;
            if (!cut) continue;
            err_ << "stackserve: the run ended at frame " << *options_.frames << " (--frames) " << cut << " "
                 << script.where(step, step.text) << '\n';
            return;
        }
    }

    // Puts the step's place in the script before the message; run() catches the error and prints
    // it.
    [[noreturn]] void fail(const Script& script, const ScriptStep& step, const std::string& what) const {
        throw ScriptError(script.where(step, what));
    }

    // Runs one step; false when the run reached its last frame during it.
    bool run(const Script& script, const ScriptStep& s) {
        // Steps that take frames return what frame() says, the others return true. The pointer
        // state is set before the frame runs, because idle() and the later steps build on it.
        switch (s.kind) {
            case Kind::Wait: return frames(waitFrames(script, s));
            case Kind::Frames: return frames(s.count);
            case Kind::Press: {
                // There is one pointer: a mouse press and a finger cannot be down together.
                if (down_ != Down::None) fail(script, s, "the pointer is already down (release it first)");
                host::Vec2 at = aim(script, s);
                down_ = Down::Mouse;
                pointer_ = at;
                return frame(pressed());
            }
            case Kind::Move: {
                if (down_ == Down::Touch) fail(script, s, "a finger is down: move it with \"touch moved\"");
                // With the button held this is a drag, otherwise a plain move; down_ stays as it
                // is.
                pointer_ = aim(script, s);
                return frame(idle());
            }
            case Kind::Release: {
                if (down_ != Down::Mouse) fail(script, s, "nothing is pressed (press comes first)");
                down_ = Down::None;
                // Releases where the last press or move left the pointer; the step has no target
                // of its own.
                return frame(released());
            }
            case Kind::Tap: {
                if (down_ != Down::None) fail(script, s, "the pointer is already down (release it first)");
                pointer_ = aim(script, s);
                down_ = Down::Mouse;
                // A tap takes two frames, press and then release, so the limit can fall between
                // them.
                if (!frame(pressed())) return false;
                down_ = Down::None;
                return frame(released());
            }
            case Kind::Touch: return touch(script, s);
            case Kind::Key: {
                // Both frames start from idle(), so a pointer that is down stays down while the
                // key is pressed and let go.
                host::InputState pressedKey = idle(), releasedKey = idle();
                pressedKey.keyDown[int(s.key)] = true;
                releasedKey.keyUp[int(s.key)] = true;
                return frame(pressedKey) && frame(releasedKey);
            }
            case Kind::Set: set(s.setting); return true;
            case Kind::Report: world_->postMessage("Platform", s.name, s.argument); return true;
            case Kind::Print:
                // A print names either a built-in property of the object or a field of one of its
                // components.
                if (s.property != ObjectProperty::None)
                    printProperty(script, s);
                else
                    print(script, s);
                return true;
            case Kind::Absent: checkAbsent(script, s); return true;
            case Kind::PrintStatic: printStatic(script, s); return true;
            case Kind::PrintSetting: printSetting(s); return true;
        }
        return true;
    }

    // Frames of a wait, counted in floating point first: parsing bounds the seconds, --delta the
    // frame time, and a run built another way is still refused rather than overflowing.
    long waitFrames(const Script& script, const ScriptStep& s) const {
        // Rounds up: 1.1 s at 0.25 s a frame is 4.4, so 5 frames. The small subtraction keeps a
        // quotient such as 4.0000000001, a rounding error above 4, from costing a fifth.
        double n = std::ceil(s.seconds / options_.delta - 1e-9);
        // Written as a negation so that NaN is refused as well, since it fails every comparison.
        if (!(n <= kMaxWaitFrames))
            fail(script, s, "the wait is more than " + std::to_string(kMaxWaitFrames) + " frames at --delta " +
                                host::formatFloat(options_.delta));
        // A wait of 0 s comes out as zero or just below and takes no frame.
        return n > 0 ? long(n) : 0;
    }

    host::InputState pressed() const { return host::pointerPressed(pointer_); }
    host::InputState released() const { return host::pointerReleased(pointer_); }

    // The first touch, reported as mouse button 0 as well, the way a phone reports it.
    bool touch(const Script& script, const ScriptStep& s) {
        // A touch starts only with nothing down, and its later phases need the finger that began
        // it; a mouse press does not count.
        bool began = s.phase == host::TouchPhase::Began;
        if (began && down_ != Down::None) fail(script, s, "the pointer is already down");
        if (!began && down_ != Down::Touch)
            fail(script, s, std::string("touch ") + phaseName(s.phase) + ": no finger is down (touch began comes first)");
        pointer_ = aim(script, s);
        host::InputState in;
        in.mousePosition = pointer_;
        in.touches.push_back({s.phase, pointer_});
        in.mouseDown = began;
        in.mouseHeld = s.phase != host::TouchPhase::Ended;
        in.mouseUp = s.phase == host::TouchPhase::Ended;
        // Ending the touch frees the pointer for the next press or touch.
        down_ = in.mouseHeld ? Down::Touch : Down::None;
        return frame(in);
    }

    // The screen point of a target (an object: host::screenPointOf).
    host::Vec2 aim(const Script& script, const ScriptStep& s) {
        // Worked out when the step runs, so a moving object is aimed at where it is at that
        // moment. World points are taken at z = 0.
        const Target& t = s.target;
        try {
            switch (t.kind) {
                case Target::Kind::Screen: return t.point;
                case Target::Kind::World: return world_->worldToScreenPoint({t.point.x, t.point.y, 0});
                case Target::Kind::Object: break;
            }
            host::Object* o = world_->find(t.object);
            if (!o) fail(script, s, "no active object '" + t.object + "'");
            return host::screenPointOf(*world_, *o);
        } catch (const host::MissingReference& e) {  // no main camera
            fail(script, s, e.what());
        }
    }

    // --- settings and prints -------------------------------------------------------------------

    // The object a print names; an inactive one too when the print asks whether it is active.
    host::Object* printedObject(const std::string& nameOrPath, bool evenInactive) const {
        // An active object wins. Only then are all objects searched, and the first whose name or
        // path fits is taken.
        if (host::Object* o = world_->find(nameOrPath)) return o;
        if (!evenInactive) return nullptr;
        for (host::Object* o : world_->allObjects())
            if (o->name() == nameOrPath || o->path() == nameOrPath) return o;
        return nullptr;
    }

    void printProperty(const Script& script, const ScriptStep& s) {
        using P = ObjectProperty;
        // Asking for "active" on an inactive object prints false; the step fails only if there is
        // no such object at all. Other properties need an active one.
        host::Object* o = printedObject(s.object, s.property == P::Active);
        if (!o) fail(script, s, "no " + std::string(s.property == P::Active ? "" : "active ") + "object '" + s.object + "'");
        std::string name, value;
        switch (s.property) {
            case P::Position: name = "position", value = host::FieldCodec<host::Vec3>::print(o->position()); break;
            case P::Scale: name = "scale", value = host::FieldCodec<host::Vec3>::print(o->lossyScale()); break;
            case P::Rotation: {
                host::Vec3 e = o->rotation().toEuler();
                name = "rotation", value = host::FieldCodec<host::Vec3>::print({e.x + 0.0f, e.y + 0.0f, e.z + 0.0f});  // no -0
                break;
            }
            case P::Tag: name = "tag", value = o->tag(); break;
            case P::Active: name = "active", value = o->activeInHierarchy() ? "true" : "false"; break;
            case P::None: break;
        }
        // Prints go through the game's log, so they appear among its own messages in the order
        // they happened.
        host::log::debug(s.object + "." + name + " = " + value);
    }

    // A check that does not end the run: a failure is said on err and makes the exit status 1.
    void checkAbsent(const Script& script, const ScriptStep& s) {
        // An inactive object of this name counts as absent.
        if (!world_->find(s.object)) {
            host::log::debug("absent " + s.object + ": yes");
            return;
        }
        err_ << script.where(s, "check failed: there is an active object '" + s.object + "'") << '\n';
        host::log::debug("absent " + s.object + ": no");
        // Stays set for the rest of the run, whatever later checks find.
        checksFailed_ = true;
    }

    // Lists one kind of field for the error messages: the class-wide ones or those each component
    // has for itself.
    static std::string fieldNames(const host::ComponentClass& cls, bool classWide) {
        std::string out;
        for (auto& f : cls.fields)
            if (f.classWide == classWide) out += (out.empty() ? "" : ", ") + f.name;
        return out.empty() ? "none" : out;
    }

    // Looks up object, component and field in turn; a missing component or field is answered with
    // a list of what there is.
    void print(const Script& script, const ScriptStep& s) {
        host::Object* o = world_->find(s.object);
        if (!o) fail(script, s, "no active object '" + s.object + "'");
        host::Component* c = o->findComponent(s.component);
        if (!c) {
            std::string has;
            for (auto& each : o->components()) has += (has.empty() ? "" : ", ") + each->typeName();
            fail(script, s, "object '" + s.object + "' has no " + s.component + " (it has: " + (has.empty() ? "nothing" : has) + ")");
        }
        const host::ComponentClass* cls = world_->registry().find(s.component);
        // The class may be missing from the registry even though the object has the component, so
        // cls is tested before use here and in the message.
        const host::FieldInfo* f = cls ? cls->field(s.field) : nullptr;
        if (!f)
            fail(script, s, s.component + " has no field " + s.field + " (fields: " + (cls ? fieldNames(*cls, false) : "none") + ")");
        host::log::debug(s.object + "." + s.component + "." + s.field + " = " + printed(script, s, *f, c));
    }

    void printStatic(const Script& script, const ScriptStep& s) {
        const host::ComponentClass* cls = world_->registry().find(s.component);
        if (!cls) fail(script, s, "unknown component class " + s.component);
        const host::FieldInfo* f = cls->field(s.field);
        // The kind has to be checked first, because the field is then printed without a component.
        if (!f || !f->classWide)
            fail(script, s, s.component + " has no class-wide field " + s.field + " (class-wide: " + fieldNames(*cls, true) + ")");
        host::log::debug(s.component + "." + s.field + " = " + printed(script, s, *f, nullptr));
    }

    // A field's value; a value that cannot be read (a reference to a destroyed object) is an
    // error of the step that asked.
    std::string printed(const Script& script, const ScriptStep& s, const host::FieldInfo& f, const host::Component* c) {
        try {
            return f.print(c);
        } catch (const std::exception& e) {
            fail(script, s, "cannot print " + s.field + ": " + e.what());
        }
    }

    // A recorded run keeps the tester's writes apart from the game's: they are played back.
    void set(const SettingWrite& w) {
        // Without a recorder the write goes straight to the store.
        if (!recorder_) return apply(w, world_->settings());
        switch (w.type) {
            case SettingType::Int: recorder_->testerWrite(w.key, w.intValue); break;
            case SettingType::Float: recorder_->testerWrite(w.key, w.floatValue); break;
            case SettingType::String: recorder_->testerWrite(w.key, w.stringValue); break;
        }
    }

    void printSetting(const ScriptStep& s) {
        auto& store = world_->settings();
        // Tells a missing key from one that holds 0 or an empty text.
        std::string value = "<absent>";
        if (store.hasKey(s.name)) {
            // The step names the type to read; the type the value was stored with is not looked
            // at.
            switch (s.type) {
                case SettingType::Int: value = std::to_string(store.getInt(s.name)); break;
                case SettingType::Float: value = host::formatFloat(store.getFloat(s.name)); break;
                case SettingType::String: value = store.getString(s.name); break;
            }
        }
        host::log::debug(s.name + " = " + value);
    }

    // What holds the single pointer down: press and tap use Mouse, touch uses Touch.
    enum class Down { None, Mouse, Touch };

    const AppOptions& options_;
    std::ostream& err_;
    PictureSchedule pictures_;
    bool checksFailed_ = false;
    std::unique_ptr<host::Recorder> recorder_;  // before the world: it watches the world's store
    // Members are destroyed in reverse order, so the world goes while its recorder still exists.
    std::unique_ptr<host::World> world_;
    Down down_ = Down::None;
    // Where the pointer rests until a step first aims it.
    host::Vec2 pointer_{640, 360};
};

}  // namespace

int runHeadless(const AppOptions& options, std::ostream& out, std::ostream& err, host::PictureWriter& pictures) {
    // Made first and so destroyed last: what the world logs while it is torn down still reaches
    // out.
    LogToStream log(out);
    if (!options.replayFile.empty()) return runReplay(options, err, pictures);
    HeadlessRun run(options, err, pictures);
    return run.run();
}

// For callers without a picture writer. none lives until the inner call returns, since the run
// holds only a reference to it.
int runHeadless(const AppOptions& options, std::ostream& out, std::ostream& err) {
    auto none = host::makeUnavailablePictureWriter(
        "pictures need the desktop backend, and this program was built without it (STACKSERVE_DESKTOP=OFF)");
    return runHeadless(options, out, err, *none);
}

}  // namespace app
