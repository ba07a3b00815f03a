// The native methods through which Java reports back: `static native void name(String)` on
// an opened class. A report may arrive on any thread; it is only posted to the receiving
// object (World::postMessage), so the game sees it on the frame loop at the next frame.
#pragma once

#include <jni.h>

#include <string>
#include <vector>

namespace host {
class World;
}

namespace host::jni {

// Binds the entry points of `cls` to post into world/objectName and returns a binding id. An
// entry point the class does not declare is named in `missing`. Binding a name again (a newer
// facade, another class) takes the route over.
long bindReports(JNIEnv& env, jclass cls, const std::vector<std::string>& entryPoints, World& world,
                 const std::string& objectName, std::vector<std::string>& missing);
// Stops the routes still held by this binding; reports that arrive later are dropped.
void unbindReports(long binding);

}  // namespace host::jni
