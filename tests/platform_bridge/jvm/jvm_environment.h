// One Java VM for the whole test process (a process can hold only one, and it is never
// destroyed), started before the first test with -Xcheck:jni and the test class
// com.velmora.service.JniService on its class path. Whatever the VM prints is kept, and a
// -Xcheck:jni warning fails the run.
#pragma once

#include <jni.h>

#include <gtest/gtest.h>
#include <string>

#include "host/java_bridge.h"
#include "host/jni/jni_runtime.h"
#include "testkit/test_world.h"

namespace jvm_test {

host::jni::JniRuntime& runtime();
JNIEnv& env();  // this thread's
// The test class's controls: takeCalls, answer, answerNull, throwOn, reportAfter, reset,
// echo, lengthOf, report.
host::JavaClass& javaService();
std::string vmOutput();

inline constexpr const char* kServiceClass = "com.velmora.service.JniService";

// Each test starts with a fresh test class state and the runtime installed (the program "has
// a Java VM"); the runtime is taken away again afterwards.
class JvmTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // The calls the Java side recorded since the last look, one a line.
    std::string javaCalls();
    bool javaExceptionPending() { return env().ExceptionCheck() != JNI_FALSE; }
};

}  // namespace jvm_test
