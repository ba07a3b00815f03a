// Starting a Java VM inside this process, for desktop programs and tests (on Android the VM
// comes from the app, see android_entry.cpp). A process can hold one VM, made once and never
// destroyed: call this once and keep the result for the rest of the run.
#pragma once

#include <jni.h>

#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

namespace host::jni {

struct JavaVmOptions {
    std::vector<std::string> options;  // "-Djava.class.path=...", "-Xcheck:jni", ...
    // Receives every line the VM prints (warnings of -Xcheck:jni among them), if set.
    jint(JNICALL* print)(FILE* stream, const char* format, va_list args) = nullptr;
};

// Throws host::JavaError when the VM cannot start (or one is already running).
JavaVM& startJavaVm(const JavaVmOptions& options);

}  // namespace host::jni
