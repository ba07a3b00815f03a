#include "host/world.h"

#include <algorithm>
#include <unordered_set>
#include <utility>

#include "host/log.h"

namespace host {

// A stepped task and what it waits for.
struct World::RunningTask {
    Behaviour* owner;
    std::shared_ptr<ObjectLife> life;  // the owner's object
    std::string name;
    Task::Handle handle;
    long resumeFrame = 0;
    double resumeTime = 0;
    bool waitsSeconds = false;
    bool running = false;
    bool finished = false;
};

namespace {
// Frames may be stepped with deltas that do not add up exactly (0.02 is not a binary
// fraction); a wait that ends within this margin counts as ended.
constexpr double kTimeEpsilon = 1e-9;

// Components are asked this in every phase of every frame, so no dynamic_cast.
Behaviour* asBehaviour(Component* c) { return c->isBehaviour() ? static_cast<Behaviour*>(c) : nullptr; }


struct BusyScope {
    int& depth;
    explicit BusyScope(int& d) : depth(d) { ++depth; }
    ~BusyScope() { --depth; }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;
};
}  // namespace

// One behaviour in the stepping list (see rebuildSteps); complete before any member of World
// is made or destroyed, since the list is a vector of them.
struct World::StepEntry {
    Behaviour* behaviour;
    Object* object;
    std::uint32_t objectIndex;     // in objects_ when the list was built
    std::uint32_t componentIndex;  // in the object's components
    std::uint32_t componentCount;  // the object's components when the list was built
    bool active;                   // the object was active in the hierarchy then
};

World::World(std::unique_ptr<SettingsStore> settings, WorldConfig config)
    : settings_(std::move(settings)), config_(std::move(config)), random_(config_.seed) {
    if (!settings_) settings_ = makeMemorySettingsStore();
    log::setFrameSource([this] { return time_.frame_; });
}

World::~World() {
    log::setFrameSource(nullptr);
    for (auto& t : tasks_)
        if (t->handle) t->handle.destroy();
    tasks_.clear();
    for (auto& o : objects_) o->life_->alive = false;
    objects_.clear();
    steps_.clear();
    tagged_.clear();
    prototypes_.clear();
}

// --- objects ----------------------------------------------------------------------------------

void World::setLanguage(const std::string& language) {
    strings_.setLanguage(language);
    auto refresh = [&](const std::vector<std::shared_ptr<Object>>& objects) {
        for (auto& o : objects)
            for (auto& c : o->components())
                if (auto* t = dynamic_cast<TextMesh*>(c.get()); t && !t->textKey.empty()) t->text = strings_.text(t->textKey);
    };
    refresh(objects_);
    refresh(prototypes_);
}

Object& World::createObject(std::string name) {
    objects_.push_back(std::make_shared<Object>(*this, std::move(name)));
    ++structureVersion_;
    indexTag(*objects_.back());
    return *objects_.back();
}

Object& World::makePrototype(std::string name) {
    auto o = std::make_shared<Object>(*this, std::move(name));
    o->isPrototype_ = true;
    prototypes_.push_back(o);
    return *o;
}

namespace {
void collectTree(const Object& o, std::vector<const Object*>& out) {
    out.push_back(&o);
    for (const Object* c : o.children()) collectTree(*c, out);
}
}  // namespace

Object& World::instantiate(const Object& original) {
    return instantiate(original, original.position(), original.rotation());
}

Object& World::instantiate(const Object& original, Vec3 position, Quat rotation) {
    std::vector<const Object*> sources;
    collectTree(original, sources);
    CloneMap map;
    beginBatch();
    // Build the tree first (objects, then components), so that every reference inside it can
    // be remapped before any creation step sees it.
    for (const Object* src : sources) {
        auto copy = std::make_shared<Object>(*this, src == &original ? src->name() + "(Clone)" : src->name());
        copy->tag_ = src->tag_;
        copy->active_ = src->active_;
        copy->localPosition_ = src->localPosition_;
        copy->localRotation_ = src->localRotation_;
        copy->localScale_ = src->localScale_;
        map[src] = copy.get();
        objects_.push_back(copy);
        ++structureVersion_;
        indexTag(*copy);
    }
    for (const Object* src : sources)
        if (src != &original) {
            Object* c = map[src];
            c->parent_ = map[src->parent_];
            c->parent_->children_.push_back(c);
        }
    Object& root = *map[&original];
    root.setPosition(position);
    root.setRotation(rotation);
    auto& reg = registry();
    for (const Object* src : sources)
        for (auto& comp : src->components_) {
            const ComponentClass& cls = reg.classOf(*comp);
            map[src]->attach(cls.clone(*comp, map));
        }
    // A reference to a component of an object later in the tree could not be remapped while
    // that object had no components yet; now every component exists, copy the fields again.
    for (const Object* src : sources)
        for (std::size_t i = 0; i < src->components_.size(); ++i) {
            const ComponentClass& cls = reg.classOf(*src->components_[i]);
            for (auto& f : cls.fields)
                if (!f.classWide && f.copy) f.copy(*src->components_[i], *map[src]->components_[i], map);
        }
    endBatch();
    return root;
}

void World::destroy(Object& object) {
    if (object.isPrototype_) return;
    object.destroyRequested_ = true;
    destroysPending_ = true;
    for (Object* c : object.children_) destroy(*c);
}

void World::destroy(Object& object, double delaySeconds) {
    if (delaySeconds <= 0) return destroy(object);
    if (object.isPrototype_) return;
    delayedDestroys_.emplace_back(object.ref(), time_.gameTime_ + delaySeconds);
}

void World::dontDestroyOnLoad(Object& object) {
    Object* root = &object;
    while (root->parent_) root = root->parent_;
    root->keptAcrossLoads_ = true;
}

// --- tags: each scene object is listed under its tag, in creation order ---------------------------

void World::indexTag(Object& o) {
    auto& list = tagged_[o.tag_];
    // New objects come last, without a search: a halving search reads objects all over a large
    // scene (a cache miss each) for every object a load makes. A retagged one goes where its
    // creation puts it.
    if (list.empty() || list.back()->id_ < o.id_) {
        list.push_back(&o);
        return;
    }
    auto at = std::upper_bound(list.begin(), list.end(), o.id_, [](long id, const Object* x) { return id < x->id_; });
    list.insert(at, &o);
}

void World::unindexTag(Object& o) {
    auto it = tagged_.find(o.tag_);
    if (it == tagged_.end()) return;
    // The list is in creation order: found by halving, not by a walk through every object of
    // the tag (a scene load retags each new object, and a scene may hold a great many).
    auto& list = it->second;
    // The newest of its tag comes last (a loaded object is made untagged, then given its tag).
    if (list.back() == &o) {
        list.pop_back();
    } else {
        auto at = std::lower_bound(list.begin(), list.end(), o.id_, [](const Object* x, long id) { return x->id_ < id; });
        if (at != list.end() && *at == &o) list.erase(at);
    }
    if (list.empty()) tagged_.erase(it);
}

void World::retag(Object& o, std::string tag) {
    ++retags_;
    if (o.isPrototype_ || !o.life_->alive) {
        o.tag_ = std::move(tag);
        return;
    }
    unindexTag(o);
    o.tag_ = std::move(tag);
    indexTag(o);
}

const std::vector<Object*>& World::taggedWith(std::string_view tag) const {
    static const std::vector<Object*> none;
    auto it = tagged_.find(tag);
    return it == tagged_.end() ? none : it->second;
}

Object* World::findWithTag(std::string_view tag) const {
    for (Object* o : taggedWith(tag))
        if (o->life_->alive && o->activeInHierarchy()) return o;
    return nullptr;
}

std::vector<Object*> World::findAllWithTag(std::string_view tag) const {
    std::vector<Object*> out;
    for (Object* o : taggedWith(tag))
        if (o->life_->alive && o->activeInHierarchy()) out.push_back(o);
    return out;
}

Object* World::find(std::string_view nameOrPath) const {
    auto slash = nameOrPath.find('/');
    if (slash == std::string_view::npos) {
        for (auto& o : objects_)
            if (o->name_ == nameOrPath && o->life_->alive && o->activeInHierarchy()) return o.get();
        return nullptr;
    }
    auto rootName = nameOrPath.substr(0, slash);
    for (auto& o : objects_) {
        if (o->parent_ || o->name_ != rootName || !o->life_->alive) continue;
        Object* hit = o->findDescendant(nameOrPath.substr(slash + 1));
        if (hit && hit->activeInHierarchy()) return hit;
    }
    return nullptr;
}

std::vector<Object*> World::allObjects() const {
    std::vector<Object*> out;
    for (auto& o : objects_)
        if (o->life_->alive) out.push_back(o.get());
    return out;
}

// --- lifecycle ---------------------------------------------------------------------------------

namespace {
// "Grill.onUpdate on 'Kitchen/Grill'": built only once a step has failed.
std::string stepTitle(const Component* owner, std::string_view stepName) {
    if (!owner) return std::string(stepName);
    return owner->typeName() + "." + std::string(stepName) + " on '" + owner->object().path() + "'";
}

// Logs the exception a step ended with; kept out of line, away from the steps that succeed.
[[gnu::cold, gnu::noinline]] void reportStepFailure(const Component* owner, std::string_view stepName,
                                                    std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        log::error(stepTitle(owner, stepName) + " failed: " + e.what());
    } catch (...) {
        log::error(stepTitle(owner, stepName) + " failed with an unknown error");
    }
}

// The guard of every step, called directly: the frame loop runs it for every behaviour twice a
// frame, where a std::function would cost an indirect call of its own.
template <class Fn>
inline void guardedStep(const Component* owner, std::string_view stepName, Fn&& fn) {
    try {
        fn();
    } catch (...) {
        reportStepFailure(owner, stepName, std::current_exception());
    }
}
}  // namespace

void World::guarded(const Component* owner, std::string_view stepName, const std::function<void()>& fn) {
    guardedStep(owner, stepName, fn);
}

void World::onAttached(Object& object, Component& component) {
    ++structureVersion_;
    // The stepping list holds each object's component count: an object it lists is listed anew.
    if (object.id_ < firstUnlistedId_ && !object.isPrototype_) stepsNeedRebuild_ = true;
    auto* b = asBehaviour(&component);
    if (!b || object.isPrototype_ || !object.activeInHierarchy()) return;
    if (batchDepth_ > 0)
        pendingCreation_.push_back(b);
    else
        runCreation(*b);
}

void World::beginBatch() { ++batchDepth_; }

void World::endBatch() {
    if (--batchDepth_ > 0) return;
    auto pending = std::move(pendingCreation_);
    pendingCreation_.clear();
    for (Behaviour* b : pending)
        if (!b->created_ && b->object().activeInHierarchy() && b->object().life_->alive) runCreation(*b);
}

void World::runCreation(Behaviour& b) {
    b.created_ = true;
    startsPending_ = true;
    guardedStep(&b, "onCreate", [&] { b.onCreate(); });
    if (b.enabled_ && b.object().activeInHierarchy()) runEnable(b);
}

void World::runEnable(Behaviour& b) {
    if (!b.started_) startsPending_ = true;
    if (b.enabledCalled_) return;
    b.enabledCalled_ = true;
    guardedStep(&b, "onEnable", [&] { b.onEnable(); });
}

void World::runDisable(Behaviour& b) {
    if (!b.enabledCalled_) return;
    b.enabledCalled_ = false;
    guardedStep(&b, "onDisable", [&] { b.onDisable(); });
}

void World::onActivationChanged(Object& object, bool nowActive) {
    if (nowActive)
        activateTree(object);
    else
        deactivateTree(object);
}

void World::activateTree(Object& o) {
    if (!o.active_) return;
    for (std::size_t i = 0; i < o.components_.size(); ++i) {
        auto* b = asBehaviour(o.components_[i].get());
        if (!b) continue;
        if (!b->created_) {
            if (batchDepth_ > 0)
                pendingCreation_.push_back(b);
            else
                runCreation(*b);
        } else if (b->enabled_) {
            runEnable(*b);
        }
    }
    auto children = o.children_;
    for (Object* c : children) activateTree(*c);
}

void World::deactivateTree(Object& o) {
    for (auto& c : o.components_)
        if (auto* b = asBehaviour(c.get())) runDisable(*b);
    endTasksOf(o);
    auto children = o.children_;
    for (Object* c : children)
        if (c->active_) deactivateTree(*c);
}

void Behaviour::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (!object().activeInHierarchy() || !created_) return;
    if (enabled)
        world().runEnable(*this);
    else
        world().runDisable(*this);
}

bool Behaviour::isActiveAndEnabled() const { return enabled_ && object().activeInHierarchy(); }

void Behaviour::startTask(Task task, std::string_view name) { world().startTask(*this, std::move(task), name); }

// --- stepped tasks --------------------------------------------------------------------------------

void World::startTask(Behaviour& owner, Task task, std::string_view name) {
    if (!task) return;
    if (!owner.object().activeInHierarchy() || owner.object().isPrototype_) {
        log::error("task " + std::string(name) + " of " + owner.typeName() + " on '" + owner.object().path() +
                   "' not started: the object is inactive");
        return;
    }
    std::unique_ptr<RunningTask> t;
    if (spareTasks_.empty()) {
        t = std::make_unique<RunningTask>();
    } else {
        t = std::move(spareTasks_.back());
        spareTasks_.pop_back();
        *t = RunningTask{.name = std::move(t->name)};  // keeps the name's storage
    }
    t->owner = &owner;
    t->life = owner.object().life_;
    t->name.assign(name);
    t->handle = task.release();
    RunningTask& ref = *t;
    tasks_.push_back(std::move(t));
    resumeOne(ref);  // the first step runs inside the starting call
}

// Resumes one task and records what it waits for next. Returns false once it has ended.
bool World::resumeOne(RunningTask& t) {
    t.running = true;
    t.handle.resume();
    t.running = false;
    auto& promise = t.handle.promise();
    if (t.handle.done()) {
        t.finished = true;
        tasksEnded_ = true;
        if (promise.error) {
            try {
                std::rethrow_exception(promise.error);
            } catch (const std::exception& e) {
                std::string where = t.life->alive ? t.owner->object().path() : std::string("(destroyed)");
                log::error("task " + t.name + " of " + t.owner->typeName() + " on '" + where + "' failed: " + e.what());
            } catch (...) {
                log::error("task " + t.name + " failed with an unknown error");
            }
        }
        return false;
    }
    t.resumeFrame = time_.frame_ + 1;
    t.waitsSeconds = promise.wait.kind == TaskWait::Kind::Seconds;
    t.resumeTime = time_.gameTime_ + promise.wait.seconds;
    return true;
}

void World::resumeTasks() {
    std::size_t count = tasks_.size();  // tasks started while resuming wait for a later frame
    for (std::size_t i = 0; i < count; ++i) {
        RunningTask& t = *tasks_[i];
        // What the task waits for first: it is kept in the record, its object's life is not.
        if (time_.frame_ < t.resumeFrame) continue;
        if (t.waitsSeconds && time_.gameTime_ + kTimeEpsilon < t.resumeTime) continue;
        if (t.finished || !t.life->alive) continue;
        resumeOne(t);
    }
    sweepEndedTasks();
}

// Frees the tasks that have ended, except one whose resume is still on the stack (its frame
// would be freed under it); a later sweep takes that one. Their records are kept for the next
// tasks, so that starting one allocates nothing once warm.
void World::sweepEndedTasks() {
    if (!std::exchange(tasksEnded_, false)) return;  // most frames end no task
    std::erase_if(tasks_, [&](std::unique_ptr<RunningTask>& t) {
        if (!t->finished) return false;
        if (t->running) {
            tasksEnded_ = true;  // swept once its resume has returned
            return false;
        }
        t->handle.destroy();
        t->handle = {};
        t->life.reset();
        if (spareTasks_.size() < 1024) spareTasks_.push_back(std::move(t));
        return true;
    });
}

void World::endTasksOf(const Object& o) {
    for (auto& t : tasks_)
        if (t->life.get() == o.life_.get()) {
            t->finished = true;  // destroyed at the next sweep
            tasksEnded_ = true;
        }
}

int World::runningTaskCount() const {
    return int(std::count_if(tasks_.begin(), tasks_.end(), [](auto& t) { return !t->finished; }));
}

// --- the frame loop ------------------------------------------------------------------------------

// The behaviours of the scene in stepping order (objects in creation order, components in
// attachment order) with whether their objects are active, so that a phase walks one array instead
// of every object, its ancestors and its components; and of them, for the frame and late frame
// steps, those on active objects whose class has that step (few classes have a late step).
// Brought up to date at the start of a phase after the scene's structure changed: objects made
// since are listed after the others (they come last in objects_), removed ones left the list as
// they went (removeDestroyed), activity is looked at again; only components added to an object
// already listed, or objects discarded, make the whole list again.
void World::syncSteps() {
    if (stepsNeedRebuild_) {
        rebuildSteps();
    } else {
        if (stepIndicesStale_) renumberSteps();
        listNewObjects();
        for (StepEntry& s : steps_) s.active = s.object->activeInHierarchy();
    }
    buildPhaseLists();
    stepsVersion_ = structureVersion_;
}

void World::rebuildSteps() {
    steps_.clear();
    firstUnlistedId_ = 0;
    listNewObjects();
    stepsNeedRebuild_ = false;
    stepIndicesStale_ = false;
}

// Lists the behaviours of the objects made since the list was last brought up to date.
void World::listNewObjects() {
    std::size_t i = objects_.size();
    while (i > 0 && objects_[i - 1]->id_ >= firstUnlistedId_) --i;
    for (; i < objects_.size(); ++i) {
        Object& o = *objects_[i];
        const bool active = o.activeInHierarchy();
        for (std::size_t k = 0; k < o.components_.size(); ++k)
            if (o.components_[k]->isBehaviour())
                steps_.push_back({static_cast<Behaviour*>(o.components_[k].get()), &o, std::uint32_t(i),
                                  std::uint32_t(k), std::uint32_t(o.components_.size()), active});
    }
    firstUnlistedId_ = nextObjectId_;
}

// Objects removed before listed ones moved them down in objects_: each entry's index again, in one
// walk (both are in creation order).
void World::renumberSteps() {
    std::size_t i = 0;
    for (StepEntry& s : steps_) {
        while (i < objects_.size() && objects_[i].get() != s.object) ++i;
        if (i == objects_.size()) return rebuildSteps();  // not expected: every listed object is in objects_
        s.objectIndex = std::uint32_t(i);
    }
    stepIndicesStale_ = false;
}

void World::buildPhaseLists() {
    for (PhaseList* list : {&updates_, &lates_}) {
        list->behaviours.clear();
        list->entries.clear();
    }
    for (std::size_t e = 0; e < steps_.size(); ++e) {
        const StepEntry& s = steps_[e];
        if (!s.active) continue;
        if (s.behaviour->ownSteps_ & Behaviour::kOwnUpdate) {
            updates_.behaviours.push_back(s.behaviour);
            updates_.entries.push_back(std::uint32_t(e));
        }
        if (s.behaviour->ownSteps_ & Behaviour::kOwnLateUpdate) {
            lates_.behaviours.push_back(s.behaviour);
            lates_.entries.push_back(std::uint32_t(e));
        }
    }
}

// One phase: the step of every created, enabled behaviour on an active object, as the scene stood
// when the phase began (objects made during it wait for the next frame; components added during it
// to an object not reached yet take part). When a step changes the scene's structure, the rest of
// the phase walks the objects themselves from where it was.
template <class Fn>
void World::forEachBehaviour(Fn fn) {
    // Every object in objects_ is alive: removal takes it out of the list as it dies.
    const std::size_t count = objects_.size();
    if (stepsVersion_ != structureVersion_) syncSteps();
    const std::uint64_t version = structureVersion_;
    for (std::size_t e = 0; e < steps_.size(); ++e) {
        const StepEntry& s = steps_[e];
        Behaviour& b = *s.behaviour;
        if (s.active && b.created_ && b.enabled_) fn(b);
        if (structureVersion_ != version) {
            walkObjectsFrom(*s.object, s.objectIndex, s.componentIndex + 1, s.componentCount, count, fn);
            return;
        }
    }
}

// The same for the frame or late frame step, over the behaviours that have one (the steps the
// others would take do nothing). The list is not changed during the phase: changes wait for the
// next sync.
template <class Fn>
void World::forEachIn(const PhaseList& list, Fn fn) {
    const std::size_t count = objects_.size();
    if (stepsVersion_ != structureVersion_) syncSteps();
    const std::uint64_t version = structureVersion_;
    Behaviour* const* behaviours = list.behaviours.data();
    const std::size_t n = list.behaviours.size();
    for (std::size_t e = 0; e < n; ++e) {
        Behaviour& b = *behaviours[e];
        if (b.created_ && b.enabled_) fn(b);
        if (structureVersion_ != version) {
            const StepEntry& s = steps_[list.entries[e]];
            walkObjectsFrom(*s.object, s.objectIndex, s.componentIndex + 1, s.componentCount, count, fn);
            return;
        }
    }
}

// The rest of a phase as the object walk the list stands for takes it: the components after `k`
// (of the first `n`) of `current`, then the objects after index `i`, where it was when the phase
// began (a removal of an earlier object moves the later ones down under the walk, as it always has).
template <class Fn>
void World::walkObjectsFrom(Object& current, std::size_t i, std::size_t k, std::size_t n, std::size_t count, Fn& fn) {
    // A step that removed its own object leaves nothing of it to step (compared, not touched).
    bool currentStays = std::any_of(objects_.begin(), objects_.end(), [&](auto& o) { return o.get() == &current; });
    Object* o = currentStays ? &current : nullptr;
    for (;;) {
        if (o && o->activeInHierarchy())
            for (; k < n && k < o->components_.size(); ++k) {
                Component* c = o->components_[k].get();
                if (!c->isBehaviour()) continue;
                auto* b = static_cast<Behaviour*>(c);
                // A step of an earlier component may have deactivated the object.
                if (b->created_ && b->enabled_ && o->activeInHierarchy()) fn(*b);
            }
        if (++i >= count || i >= objects_.size()) return;
        o = objects_[i].get();
        k = 0;
        n = o->components_.size();
    }
}

void World::step(double realDelta) {
    std::optional<BusyScope> busy;
    busy.emplace(busy_);
    ++time_.frame_;
    time_.unscaledDelta_ = realDelta;
    time_.realTime_ += realDelta;
    time_.delta_ = realDelta * time_.scale_;
    time_.gameTime_ += time_.delta_;
    time_.sinceLoad_ += time_.delta_;

    deliverMessages();
    // A behaviour can only become ready to start through its creation or enable step, which
    // raise the flag; most frames start nobody and skip this walk.
    if (std::exchange(startsPending_, false))
        forEachBehaviour([&](Behaviour& b) {
            if (b.started_) return;
            b.started_ = true;
            guardedStep(&b, "onStart", [&] { b.onStart(); });
        });
    forEachIn(updates_, [&](Behaviour& b) {
        if (b.started_) guardedStep(&b, "onUpdate", [&] { b.onUpdate(); });
    });
    resumeTasks();
    forEachIn(lates_, [&](Behaviour& b) {
        if (b.started_) guardedStep(&b, "onLateUpdate", [&] { b.onLateUpdate(); });
    });
    if (presenter_) presenter_->present(*this);
    removeDestroyed();
    busy.reset();
    if (pendingScene_) {
        std::string next = *pendingScene_;
        pendingScene_.reset();
        try {
            loadSceneNow(next);
        } catch (const std::exception& e) {
            log::error(std::string("scene '") + next + "' failed to load: " + e.what());
        }
    }
}

void World::removeDestroyed() {
    // Due delayed destroys become destroys; the rest keep waiting, in order.
    std::erase_if(delayedDestroys_, [&](auto& delayed) {
        auto& [ref, at] = delayed;
        if (!ref) return true;  // already gone
        if (time_.gameTime_ + kTimeEpsilon < at) return false;
        destroy(*ref);
        return true;
    });
    // Only destroy() marks objects: without a call since the last removal there is nothing to walk.
    if (!destroysPending_) return;
    // Disable steps may make, reparent or destroy objects: each round walks a snapshot of those
    // not yet disabled, until a round finds none.
    std::vector<const Object*> disabled;
    for (;;) {
        std::vector<std::shared_ptr<Object>> leaving;
        for (auto& o : objects_) {
            if (!o->destroyRequested_ || !o->life_->alive) continue;
            for (Object* c : o->children_) destroy(*c);  // parented after destroy() was called
            if (std::find(disabled.begin(), disabled.end(), o.get()) == disabled.end()) leaving.push_back(o);
        }
        if (leaving.empty()) break;
        for (auto& o : leaving) {
            disabled.push_back(o.get());
            for (std::size_t i = 0; i < o->components_.size(); ++i)
                if (auto* b = asBehaviour(o->components_[i].get())) runDisable(*b);
            endTasksOf(*o);
        }
    }
    std::vector<std::shared_ptr<Object>> doomed;
    std::erase_if(objects_, [&](std::shared_ptr<Object>& o) {
        if (!o->destroyRequested_) return false;
        doomed.push_back(o);
        return true;
    });
    // Their behaviours leave the stepping list while they can still be asked (a list to be made
    // again may hold discarded objects: it is not looked at).
    if (!doomed.empty() && !stepsNeedRebuild_) {
        std::erase_if(steps_, [](const StepEntry& s) { return s.object->destroyRequested_; });
        stepIndicesStale_ = true;
    }
    ++structureVersion_;
    destroysPending_ = false;  // every marked object is in `doomed` now
    if (disabled.empty()) return;
    for (auto& o : doomed) {
        unindexTag(*o);
        o->life_->alive = false;
        if (o->parent_ && !o->parent_->destroyRequested_) o->detachFromParent();
    }
    sweepEndedTasks();
    doomed.clear();  // components go with their objects, after their tasks
}

void World::unloadScene() {
    auto kept = [](const Object* o) {
        while (o->parent_) o = o->parent_;
        return o->keptAcrossLoads_;
    };
    // Disable steps of the leaving scene may still make objects; those leave with it.
    for (int round = 0; round < 16; ++round) {
        bool any = false;
        for (auto& o : objects_)
            if (!kept(o.get()) && o->life_->alive && !o->destroyRequested_) any = o->destroyRequested_ = true;
        if (!any) break;
        destroysPending_ = true;
        removeDestroyed();
    }
}

void World::loadScene(std::string name) { pendingScene_ = std::move(name); }

void World::loadSceneNow(const std::string& name) {
    if (!sceneSource_) throw SceneError("no scene content has been set up to load '" + name + "' from");
    // Replacing the scene under a frame or a load that is walking it would pull objects from
    // under their own steps.
    if (busy_ > 0)
        throw SceneError("cannot load scene '" + name + "' at once from inside a frame or a load; use loadScene, " +
                         "which takes effect at the end of the frame");
    BusyScope busy(busy_);
    unloadScene();
    activeScene_ = name;
    time_.sinceLoad_ = 0;
    // A rate is the scene's own: the next scene starts at the default unless it sets one.
    time_.targetFrameRate_ = -1;
    sceneSource_->loadInto(*this, name);
}

void World::discard(Object& object) { discard(std::vector<Object*>{&object}); }

// One pass over the world's lists for all of them: a refused load of many objects would take
// the square of their number one at a time.
void World::discard(const std::vector<Object*>& objects) {
    std::unordered_set<Object*> gone;
    std::vector<Object*> walk(objects.begin(), objects.end());
    while (!walk.empty()) {
        Object* o = walk.back();
        walk.pop_back();
        if (!gone.insert(o).second) continue;
        walk.insert(walk.end(), o->children_.begin(), o->children_.end());
    }
    for (Object* o : objects)
        if (o->parent_ && !gone.count(o->parent_)) o->detachFromParent();
    for (Object* o : gone) {
        o->life_->alive = false;
        if (!o->isPrototype_) unindexTag(*o);
    }
    // Creation steps still waiting in a batch must not reach the removed components.
    std::erase_if(pendingCreation_, [&](Behaviour* b) { return gone.count(&b->object()) != 0; });
    auto isGone = [&](auto& o) { return gone.count(o.get()) != 0; };
    std::erase_if(objects_, isGone);
    std::erase_if(prototypes_, isGone);
    ++structureVersion_;
    stepsNeedRebuild_ = true;  // the list may hold the removed objects
}

// --- messages ------------------------------------------------------------------------------------

void World::postMessage(std::string objectName, std::string method, std::string argument) {
    std::lock_guard lock(messagesMutex_);
    messages_.emplace_back(std::move(objectName), std::move(method), std::move(argument));
    messagesWaiting_.store(true, std::memory_order_release);
}

void World::deliverMessages() {
    // Most frames carry no message: they neither lock nor build an empty deque (it allocates).
    if (!messagesWaiting_.load(std::memory_order_acquire)) return;
    std::unique_lock lock(messagesMutex_);
    messagesWaiting_.store(false, std::memory_order_relaxed);
    if (messages_.empty()) return;
    auto batch = std::exchange(messages_, {});
    lock.unlock();
    for (auto& [name, method, argument] : batch) {
        if (messageObserver_) messageObserver_(name, method, argument);
        Object* o = find(name);
        if (!o) {
            log::warning("message " + method + " for missing object '" + name + "' dropped");
            continue;
        }
        ObjectRef ref = o->ref();
        for (std::size_t i = 0; ref && i < o->components_.size(); ++i)
            if (auto* b = asBehaviour(o->components_[i].get()))
                guardedStep(b, method, [&, &m = method, &a = argument] { b->onMessage(m, a); });
    }
}

// --- random numbers -----------------------------------------------------------------------------

namespace {
// 64 x 64 -> 128 bits as two halves, in plain 64-bit arithmetic: the same on every platform.
void multiply(std::uint64_t a, std::uint64_t b, std::uint64_t& high, std::uint64_t& low) {
    std::uint64_t aLo = a & 0xffffffffu, aHi = a >> 32, bLo = b & 0xffffffffu, bHi = b >> 32;
    std::uint64_t ll = aLo * bLo, lh = aLo * bHi, hl = aHi * bLo, hh = aHi * bHi;
    std::uint64_t mid = (ll >> 32) + (lh & 0xffffffffu) + (hl & 0xffffffffu);
    low = (mid << 32) | (ll & 0xffffffffu);
    high = hh + (lh >> 32) + (hl >> 32) + (mid >> 32);
}
}  // namespace

// The standard library's distributions are each library's own: from the same engine and seed the
// browser's (libc++) and the desktop's (libstdc++) drew different customers, and a recording made
// in the browser played back otherwise on the desktop. This is the desktop library's draw for a
// 64-bit engine (multiply by n, keep the high half, reject the few low halves that would favour
// some numbers), written out so that every build draws the same numbers as the desktop always did.
std::uint64_t Random::below(std::uint64_t n) {
    std::uint64_t high, low;
    multiply(engine_(), n, high, low);
    if (low < n) {
        const std::uint64_t threshold = (0 - n) % n;  // 2^64 mod n
        while (low < threshold) multiply(engine_(), n, high, low);
    }
    return high;
}

int Random::range(int a, int b) {
    if (b <= a) return a;
    return int(std::int64_t(a) + std::int64_t(below(std::uint64_t(std::int64_t(b) - std::int64_t(a)))));
}

float Random::value() {
    // 2^24 + 1 equally likely steps so that both 0 and 1 can come out.
    constexpr std::uint64_t steps = 1u << 24;
    auto k = below(steps + 1);
    return float(double(k) / double(steps));
}

float Random::range(float a, float b) { return a + (b - a) * value(); }

}  // namespace host
