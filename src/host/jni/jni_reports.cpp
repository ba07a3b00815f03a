/*
 * Routes calls of Java native methods to objects in a World. Binding gives each entry point name a
 * slot, registers that slot's own C++ function with the class and fills in the route; a report
 * then enters through that function, which knows its slot number, and posts its text to the
 * route's object. The route table is shared by all bindings and guarded by one mutex, since
 * reports and bindings may come from different threads.
 */
#include "host/jni/jni_reports.h"

#include <array>
#include <mutex>
#include <stdexcept>
#include <utility>

#include "host/java_bridge.h"
#include "host/jni/jni_support.h"
#include "host/world.h"

namespace host::jni {

namespace {

// A native method knows only its own function, so each entry point name gets a slot and a
// function of its own.
constexpr std::size_t kSlots = 8;

struct Route {
    std::string entryPoint;  // empty: slot unused
    World* world = nullptr;  // null: nobody listens
    std::string objectName;
    long binding = 0;
};

std::mutex routesMutex;
std::array<Route, kSlots> routes;
long lastBinding = 0;

void deliver(JNIEnv* env, std::size_t slot, jstring data) noexcept {
    try {
        // Converted before the lock is taken, so the lock covers only the route lookup and the
        // post.
        std::string text = toUtf8(*env, data);
        std::lock_guard lock(routesMutex);
        const Route& route = routes[slot];
        // Posting under the lock means that once unbindReports has returned, no post through that
        // binding is still running.
        if (route.world) route.world->postMessage(route.objectName, route.entryPoint, std::move(text));
    } catch (const std::exception& e) {
        // Nothing may unwind into Java; the caller sees a Java exception instead.
        if (!env->ExceptionCheck()) {
            jclass error = env->FindClass("java/lang/IllegalStateException");
            if (error) env->ThrowNew(error, e.what());
        }
    }
}

template <std::size_t Slot>
void JNICALL reportEntry(JNIEnv* env, jclass, jstring data) {
    deliver(env, Slot, data);
}

template <std::size_t... Slots>
constexpr std::array<void (*)(JNIEnv*, jclass, jstring), kSlots> makeEntries(std::index_sequence<Slots...>) {
    // The index in the table is the slot: entries[3] is reportEntry<3>, which reads routes[3].
    return {&reportEntry<Slots>...};
}
constexpr auto entries = makeEntries(std::make_index_sequence<kSlots>());

// Called with routesMutex held.
std::size_t slotFor(const std::string& entryPoint) {
    // The whole table is searched for the name before a free slot is taken, so a name never holds
    // two slots. Unbinding leaves the name in place, so the limit counts distinct names over the
    // whole run.
    for (std::size_t i = 0; i < kSlots; ++i)
        if (routes[i].entryPoint == entryPoint) return i;
    for (std::size_t i = 0; i < kSlots; ++i)
        if (routes[i].entryPoint.empty()) {
            routes[i].entryPoint = entryPoint;
            return i;
        }
    throw JavaError("more than " + std::to_string(kSlots) + " report entry points");
}

}  // namespace

long bindReports(JNIEnv& env, jclass cls, const std::vector<std::string>& entryPoints, World& world,
                 const std::string& objectName, std::vector<std::string>& missing) {
    std::lock_guard lock(routesMutex);
    // Ids start at 1, which leaves 0 to mean "not bound".
    long binding = ++lastBinding;
    for (const std::string& name : entryPoints) {
        std::size_t slot = slotFor(name);
        JNINativeMethod method{const_cast<char*>(name.c_str()), const_cast<char*>("(Ljava/lang/String;)V"),
                               reinterpret_cast<void*>(entries[slot])};
        if (env.RegisterNatives(cls, &method, 1) != 0) {
            // The failed registration leaves a Java exception pending, which must be cleared
            // before the next name is tried.
            takePendingException(env);
            missing.push_back(name + "(Ljava/lang/String;)V");
            continue;
        }
        // A report that arrives right after the registration waits for routesMutex and so finds
        // the route complete.
        routes[slot].world = &world;
        routes[slot].objectName = objectName;
        routes[slot].binding = binding;
    }
    return binding;
}

void unbindReports(long binding) {
    std::lock_guard lock(routesMutex);
    // A route taken over by a newer binding carries the newer id, so ending the older one leaves
    // it working.
    for (Route& route : routes)
        if (route.binding == binding) {
            route.world = nullptr;
            route.binding = 0;
        }
}

}  // namespace host::jni
