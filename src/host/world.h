// The engine instance: the scene of objects, the frame loop, time, random numbers, input,
// picking, audio state, scene loading, the settings store and application information.
// Every behaviour reaches it through Component::world().
//
// One frame (World::step), in this order:
//   1. take the input state for the frame; advance time; deliver posted messages
//   2. run pending once-before-first-frame steps
//   3. frame step of every enabled behaviour on an active object (creation order)
//   4. resume the stepped tasks whose wait has ended
//   5. late frame step of every behaviour
//   6. present: the backend draws and plays what the objects hold
//   7. remove destroyed objects (and those whose destroy delay has passed)
//   8. if a scene load was asked for: unload the old scene (disable steps run, tasks end,
//      objects kept across loads stay) and load the new one
// Objects made during a frame take their first steps in the next frame.
#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "host/app_info.h"
#include "host/assets.h"
#include "host/audio.h"
#include "host/behaviour.h"
#include "host/components.h"
#include "host/fields.h"
#include "host/input.h"
#include "host/math.h"
#include "host/object.h"
#include "host/physics.h"
#include "host/settings_store.h"
#include "host/strings.h"
#include "host/task.h"

namespace host {

class Time {
public:
    float deltaTime() const { return float(delta_); }  // scaled seconds of this frame
    double deltaTimeExact() const { return delta_; }
    float unscaledDeltaTime() const { return float(unscaledDelta_); }
    float time() const { return float(gameTime_); }  // scaled seconds since the program started
    double timeExact() const { return gameTime_; }
    float timeSinceLevelLoad() const { return float(sinceLoad_); }
    double timeSinceLevelLoadExact() const { return sinceLoad_; }
    double realtimeSinceStartup() const { return realTime_; }  // unscaled
    float timeScale() const { return scale_; }
    void setTimeScale(float s) { scale_ = s < 0 ? 0 : s; }
    long frameCount() const { return frame_; }
    // Frames a second the window may show at most; -1: not set (the window's default, 60).
    // Each scene load resets it, so a rate set by one scene never reaches the next.
    int targetFrameRate() const { return targetFrameRate_; }
    void setTargetFrameRate(int fps) { targetFrameRate_ = fps; }

private:
    friend class World;
    double delta_ = 0, unscaledDelta_ = 0, gameTime_ = 0, sinceLoad_ = 0, realTime_ = 0;
    float scale_ = 1;
    long frame_ = 0;
    int targetFrameRate_ = -1;
};

// One seedable generator for the whole run.
class Random {
public:
    explicit Random(std::uint64_t seed = 1) : engine_(seed) {}
    void seed(std::uint64_t s) { engine_.seed(s); }
    int range(int minInclusive, int maxExclusive);  // [a, b); returns a when b <= a
    float value();                                   // [0, 1], both ends possible
    float range(float minInclusive, float maxInclusive);

private:
    std::uint64_t below(std::uint64_t n);  // [0, n), n > 0; the same numbers in every build
    std::mt19937_64 engine_;
};

struct Screen {
    int width = 1280;
    int height = 720;
    enum class Sleep { SystemSetting, NeverSleep } sleepTimeout = Sleep::SystemSetting;
};

// The backend's side of a frame: it is called at "present" and may draw and play.
class Presenter {
public:
    virtual ~Presenter() = default;
    virtual void present(World& world) = 0;
};

// Scene content: how a scene name becomes objects. Implemented by the scene file loader.
class SceneSource {
public:
    virtual ~SceneSource() = default;
    // Builds the named scene's objects into the world; throws SceneError on bad content.
    virtual void loadInto(World& world, const std::string& sceneName) = 0;
};

struct SceneError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct WorldConfig {
    std::uint64_t seed = 1;
    AppInfo app{"", ""};
};

class World {
public:
    World(std::unique_ptr<SettingsStore> settings, WorldConfig config = {});
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // --- facilities ---------------------------------------------------------------------------
    Time& time() { return time_; }
    Random& random() { return random_; }
    const InputState& input() const { return input_; }
    SettingsStore& settings() { return *settings_; }
    // A line the backends show over the picture while something the player must know about
    // goes wrong outside the game (progress not being saved); empty when all is well.
    std::string statusNotice() const { return settings_->savingProblem(); }
    const AppInfo& app() const { return config_.app; }
    Screen& screen() { return screen_; }
    float listenerVolume() const { return listenerVolume_; }
    void setListenerVolume(float v) { listenerVolume_ = v; }
    Audio& audio() { return audio_; }  // music and sound volumes, the scene's tune
    Strings& strings() { return strings_; }  // the texts players read, in the current language
    // Switches the language and shows every text that names its entry (TextMesh::textKey) in it,
    // in the scene and in loaded templates.
    void setLanguage(const std::string& language);
    ComponentRegistry& registry() { return ComponentRegistry::global(); }

    // --- objects --------------------------------------------------------------------------------
    // A new, empty, active object at the top level of the scene.
    Object& createObject(std::string name);
    // Clones an object tree (a template or a scene object): components are copied, references
    // pointing inside the tree are remapped to the clone, the clone is placed at the given
    // world position and rotation, and the creation steps of its behaviours run before this
    // returns. The clone is named like the original followed by "(Clone)".
    Object& instantiate(const Object& original, Vec3 position, Quat rotation);
    Object& instantiate(const Object& original);
    // Marks an object (and its subtree) for removal at the end of this frame.
    void destroy(Object& object);
    void destroy(Object& object, double delaySeconds);  // scaled game time
    void dontDestroyOnLoad(Object& object);

    // Active objects only, in creation order.
    Object* findWithTag(std::string_view tag) const;
    std::vector<Object*> findAllWithTag(std::string_view tag) const;
    Object* find(std::string_view nameOrPath) const;  // "Name" or "Parent/Child"
    // Every live object of the scene, active or not, in creation order.
    std::vector<Object*> allObjects() const;
    // Changes whenever what findWithTag, findAllWithTag or mainCamera answer may change: an object
    // made or removed, a component added, an object switched on or off (by itself or by a new
    // parent), a tag changed. A caller that asks the same every frame can keep its answers until it does.
    std::uint64_t searchVersion() const { return structureVersion_ + retags_; }

    // --- scenes -----------------------------------------------------------------------------
    void setSceneSource(std::shared_ptr<SceneSource> source) { sceneSource_ = std::move(source); }
    SceneSource* sceneSource() const { return sceneSource_.get(); }
    // Takes effect at the end of the frame; the statements after the call still run.
    void loadScene(std::string name);
    // Loads at once (start-up and tests): the current scene is unloaded first, as at the end of a
    // frame. Refused inside a frame's steps or another load (use loadScene). Throws SceneError.
    void loadSceneNow(const std::string& name);
    const std::string& activeSceneName() const { return activeScene_; }

    // --- the frame loop ---------------------------------------------------------------------
    void setInput(InputState input) { input_ = std::move(input); }
    void setPresenter(Presenter* presenter) { presenter_ = presenter; }
    // Runs one frame that lasts `realDelta` seconds of real time (scaled by the time scale).
    void step(double realDelta);
    double fixedDelta() const { return fixedDelta_; }
    void setFixedDelta(double d) { fixedDelta_ = d; }
    void step() { step(fixedDelta_); }

    // --- picking ------------------------------------------------------------------------------
    Object* mainCamera() const;  // active object tagged "MainCamera" with a Camera
    // Screen points are pixels from the bottom-left corner; they reach the world through the
    // main camera's viewport (Camera::viewport), so bars beside its picture are off the world.
    Ray screenPointToRay(Vec2 screenPoint) const;
    Vec3 screenToWorldPoint(Vec2 screenPoint) const;  // at depth 0 from the camera plane
    Vec2 worldToScreenPoint(Vec3 world) const;
    // First enabled collider on an active object hit along the ray.
    RaycastHit raycast(const Ray& ray, float maxDistance = 1e30f) const;
    // World-space bounds of a collider: {min, max}.
    std::pair<Vec3, Vec3> colliderBounds(const Collider& collider) const;

    // --- bug reports --------------------------------------------------------------------------
    // Asks the backend to save the last minute of play as a file the player can attach to a bug
    // report (the window: a file in the data folder; the browser: a download). Where nothing
    // records (headless) nothing happens, so what the game does next must not depend on it.
    void requestBugReport() {
        if (bugReportSaver_) bugReportSaver_();
    }

    // --- messages from other threads ----------------------------------------------------------
    // Thread-safe. Delivered at the start of the next frame on the frame-loop thread: each
    // behaviour of the active object with that name receives onMessage(method, argument).
    void postMessage(std::string objectName, std::string method, std::string argument);

    // --- stepped tasks (used by Behaviour::startTask) --------------------------------------------
    void startTask(Behaviour& owner, Task task, std::string_view name);
    int runningTaskCount() const;

private:
    // The engine's own hooks (objects, the scene loader, cloning, backends): reached through
    // WorldInternals (host/world_internals.h), never from game code.
    void discard(Object& object);
    void discard(const std::vector<Object*>& objects);  // with their subtrees
    Object& makePrototype(std::string name);
    void guarded(const Component* owner, std::string_view stepName, const std::function<void()>& fn);
    void onAttached(Object& object, Component& component);
    void onActivationChanged(Object& object, bool nowActive);
    void beginBatch();
    void endBatch();

    struct RunningTask;
    void runCreation(Behaviour& b);
    void runEnable(Behaviour& b);
    void runDisable(Behaviour& b);
    void activateTree(Object& o);
    void deactivateTree(Object& o);
    void endTasksOf(const Object& o);
    void resumeTasks();
    void sweepEndedTasks();
    bool resumeOne(RunningTask& t);
    void removeDestroyed();
    void removeObject(Object& o);
    void unloadScene();
    void deliverMessages();
    template <class Fn>
    void forEachBehaviour(Fn fn);
    template <class Fn>
    void walkObjectsFrom(Object& current, std::size_t index, std::size_t component, std::size_t components,
                         std::size_t count, Fn& fn);
    struct StepEntry;
    // The behaviours one phase steps, walked every frame, and where each stands in steps_.
    struct PhaseList {
        std::vector<Behaviour*> behaviours;
        std::vector<std::uint32_t> entries;
    };
    template <class Fn>
    void forEachIn(const PhaseList& list, Fn fn);
    void syncSteps();
    void rebuildSteps();
    void listNewObjects();
    void renumberSteps();
    void buildPhaseLists();
    void indexTag(Object& o);
    void unindexTag(Object& o);
    void retag(Object& o, std::string tag);
    const std::vector<Object*>& taggedWith(std::string_view tag) const;

    std::unique_ptr<SettingsStore> settings_;
    WorldConfig config_;
    Time time_;
    Random random_;
    InputState input_;
    Screen screen_;
    float listenerVolume_ = 1;
    Audio audio_;
    Strings strings_;
    double fixedDelta_ = 1.0 / 50.0;
    std::vector<std::shared_ptr<Object>> objects_;     // the scene, creation order
    std::vector<std::shared_ptr<Object>> prototypes_;  // loaded templates
    std::vector<std::pair<ObjectRef, double>> delayedDestroys_;  // object, game time
    std::vector<std::unique_ptr<RunningTask>> tasks_;
    std::vector<std::unique_ptr<RunningTask>> spareTasks_;  // records of ended tasks, for reuse
    std::vector<Behaviour*> pendingCreation_;
    int batchDepth_ = 0;
    // Looked up by name many times a frame: hashed, with look-ups by string_view.
    struct TagHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    std::unordered_map<std::string, std::vector<Object*>, TagHash, std::equal_to<>> tagged_;  // scene objects by tag, creation order
    std::vector<StepEntry> steps_;        // the behaviours in stepping order (see syncSteps)
    PhaseList updates_;  // of steps_: the behaviours on active objects whose class has a frame step
    PhaseList lates_;    // of steps_: the same with a late frame step
    std::uint64_t structureVersion_ = 1;  // counts changes of objects_ and of objects' components
    std::uint64_t stepsVersion_ = 0;      // the structure steps_ was brought up to
    std::uint64_t retags_ = 0;            // counts tag changes (searchVersion)
    long firstUnlistedId_ = 0;            // objects made since steps_ was brought up (ids from here)
    bool stepsNeedRebuild_ = false;       // since then: components added to a listed object, or discards
    bool stepIndicesStale_ = false;       // since then: objects removed (entries' indices moved)
    bool tasksEnded_ = false;             // a task has ended since the last sweep
    std::atomic<bool> messagesWaiting_{false};
    // Every collider of the scene, in creation order of their objects and then in their objects'
    // order: what a raycast walks instead of every object. Made again, at the next raycast, after
    // each change of the structure (the only way a collider comes or goes).
    struct HeldCollider {
        Object* object;
        Collider* collider;
    };
    mutable std::vector<HeldCollider> colliders_;
    mutable std::uint64_t collidersVersion_ = 0;  // the structure colliders_ was made from
    const std::vector<HeldCollider>& colliders() const;
    mutable Object* camera_ = nullptr;        // what mainCamera() answered
    mutable std::uint64_t cameraVersion_ = 0;  // at this searchVersion()
    bool startsPending_ = false;    // a behaviour may be waiting for its start step
    bool destroysPending_ = false;  // an object may be marked for removal
    int busy_ = 0;  // inside a frame's steps or a scene load
    std::shared_ptr<SceneSource> sceneSource_;
    std::optional<std::string> pendingScene_;
    std::string activeScene_;
    Presenter* presenter_ = nullptr;
    long nextObjectId_ = 1;
    std::mutex messagesMutex_;
    std::deque<std::tuple<std::string, std::string, std::string>> messages_;
    std::function<void(const std::string&, const std::string&, const std::string&)> messageObserver_;
    std::function<void()> bugReportSaver_;
    friend class Object;
    friend class Behaviour;
    friend class WorldInternals;
};

}  // namespace host
