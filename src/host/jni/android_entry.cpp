// The Android app's native library is loaded by Java (System.loadLibrary), which calls
// JNI_OnLoad on a Java thread that can see the app's classes: the runtime is made and the
// bridge's class is found here, once, for every later thread.
#include <jni.h>

#include "host/java_bridge.h"
#include "host/jni/jni_runtime.h"
#include "host/log.h"

extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    static host::jni::JniRuntime runtime(*vm);
    try {
        runtime.preload("com.velmora.service.JniService");
    } catch (const std::exception& e) {
        host::log::error(std::string("platform bridge: ") + e.what());
    }
    host::setJavaRuntime(&runtime);
    return host::jni::kVersion;
}
