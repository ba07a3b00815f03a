// The Java runtime of a program that has a JavaVM: Android's (from JNI_OnLoad) or one that a
// desktop program or test starts itself (java_vm.h). Install it with host::setJavaRuntime.
#pragma once

#include <jni.h>

#include <map>
#include <mutex>
#include <string>
#include <string_view>

#include "host/java_bridge.h"
#include "host/jni/jni_support.h"

namespace host::jni {

class JniRuntime : public JavaRuntime {
public:
    explicit JniRuntime(JavaVM& vm) : vm_(&vm) {}
    ~JniRuntime() override;
    JniRuntime(const JniRuntime&) = delete;
    JniRuntime& operator=(const JniRuntime&) = delete;

    // Finds a class now, on this thread. On Android only threads that Java started can see the
    // app's classes, so the app's classes are found in JNI_OnLoad; later opens may then run on
    // any thread, including one attached natively.
    void preload(std::string_view className);

    std::unique_ptr<JavaClass> open(const JavaClassDescription& description) override;

    JavaVM& vm() const { return *vm_; }
    JNIEnv& env() const { return envFor(*vm_); }

private:
    jclass classNamed(JNIEnv& env, const std::string& className);

    JavaVM* vm_;
    std::mutex mutex_;
    std::map<std::string, jclass, std::less<>> classes_;  // global references, kept for the run
};

}  // namespace host::jni
