// The parts of a World that only the engine itself uses: the scene loader, cloning, objects and
// the backends. Game code never includes this header (host/host.h does not); what a behaviour
// may do is all in host/world.h.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "host/world.h"

namespace host {

class WorldInternals {
public:
    // Removes an object and its subtree at once, running nothing: for rolling back a load whose
    // creation steps have not run.
    static void discard(World& world, Object& object) { world.discard(object); }
    static void discard(World& world, const std::vector<Object*>& objects) { world.discard(objects); }

    // Templates: loaded once per file and kept out of the scene (never stepped or found).
    static Object& makePrototype(World& world, std::string name) { return world.makePrototype(std::move(name)); }

    // Runs fn as a step of `owner` named `stepName`: an exception is logged and swallowed.
    static void guarded(World& world, const Component* owner, std::string_view stepName,
                        const std::function<void()>& fn) {
        world.guarded(owner, stepName, fn);
    }

    // While a batch is open, creation steps wait until it closes (the loader and cloning use
    // this so that every field is set before any creation step runs).
    static void beginBatch(World& world) { world.beginBatch(); }
    static void endBatch(World& world) { world.endBatch(); }

    // Sees every message as it is delivered, before the behaviours do (recordings of play).
    using MessageObserver = std::function<void(const std::string&, const std::string&, const std::string&)>;
    static void setMessageObserver(World& world, MessageObserver observer) { world.messageObserver_ = std::move(observer); }

    // What World::requestBugReport does: set by the backend that records.
    static void setBugReportSaver(World& world, std::function<void()> saver) { world.bugReportSaver_ = std::move(saver); }
};

}  // namespace host
