#include "platform_bridge/jvm/jvm_environment.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <iostream>
#include <mutex>

#include "host/jni/java_vm.h"

// The VM handles SIGSEGV itself (null checks, safepoints): the address sanitizer must leave
// that signal to it. The VM keeps some of its own allocations for the life of the process; the
// suppressions name the VM's allocator functions, not its libraries, so that a leak of ours
// stays reported even inside a native method that Java called.
extern "C" const char* __asan_default_options() { return "handle_segv=0:allow_user_segv_handler=1:detect_leaks=1"; }
extern "C" const char* __lsan_default_suppressions() {
    return "leak:os::malloc\nleak:os::strdup\nleak:Java_java_util_zip_Inflater_init\n";
}

namespace jvm_test {

namespace {

using host::JavaType;

std::mutex outputMutex;
std::string output;

jint JNICALL keepOutput(FILE* stream, const char* format, va_list args) {
    char line[2048];
    va_list copy;
    va_copy(copy, args);
    int n = std::vsnprintf(line, sizeof line, format, copy);
    va_end(copy);
    std::lock_guard lock(outputMutex);
    output += line;
    std::fputs(line, stream);
    return n;
}

// Made once and kept to the end of the process, like the VM under them.
struct Vm {
    host::jni::JniRuntime* runtime = nullptr;
    host::JavaClass* service = nullptr;
};
Vm vm;

class JvmEnvironment : public testing::Environment {
public:
    void SetUp() override {
        host::jni::JavaVmOptions options;
        options.options = {"-Djava.class.path=" STACKSERVE_TEST_CLASSPATH, "-Xcheck:jni", "-Xrs", "-XX:+UseSerialGC"};
        options.print = keepOutput;
        try {
            vm.runtime = new host::jni::JniRuntime(host::jni::startJavaVm(options));
            host::JavaClassDescription controls;
            controls.className = kServiceClass;
            constexpr JavaType S = JavaType::String, V = JavaType::Void;
            controls.staticMethods = {{"takeCalls", {}, S},          {"answer", {S, S}, V},
                                      {"answerNull", {S}, V},        {"throwOn", {S}, V},
                                      {"reportAfter", {S, S, S, JavaType::Boolean}, V},
                                      {"reset", {}, V},              {"echo", {S}, S},
                                      {"lengthOf", {S}, JavaType::Int}, {"report", {S, S}, V}};
            vm.service = vm.runtime->open(controls).release();
        } catch (const std::exception& e) {
            FAIL() << "no Java VM for the tests: " << e.what();
        }
    }

    void TearDown() override {
        std::string printed = vmOutput();
        EXPECT_EQ(printed.find("WARNING in native method"), std::string::npos) << printed;
        EXPECT_EQ(printed.find("FATAL ERROR in native method"), std::string::npos) << printed;
        // The VM itself stays: it cannot be destroyed and made again in one process.
    }
};

[[maybe_unused]] testing::Environment* const environment = testing::AddGlobalTestEnvironment(new JvmEnvironment);

}  // namespace

host::jni::JniRuntime& runtime() { return *vm.runtime; }
JNIEnv& env() { return vm.runtime->env(); }
host::JavaClass& javaService() { return *vm.service; }

std::string vmOutput() {
    std::lock_guard lock(outputMutex);
    return output;
}

void JvmTest::SetUp() {
    ASSERT_TRUE(vm.runtime && vm.service) << "the Java VM did not start";
    javaService().callVoid("reset");
    host::setJavaRuntime(vm.runtime);
}

void JvmTest::TearDown() {
    host::setJavaRuntime(nullptr);
    EXPECT_FALSE(javaExceptionPending());
}

std::string JvmTest::javaCalls() { return javaService().callString("takeCalls"); }

}  // namespace jvm_test
