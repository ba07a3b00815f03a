/*
 * Passes the caller's options to JNI_CreateJavaVM and returns the VM it starts, or throws with the
 * result code.
 */
#include "host/jni/java_vm.h"

#include "host/java_bridge.h"
#include "host/jni/jni_support.h"

namespace host::jni {

JavaVM& startJavaVm(const JavaVmOptions& options) {
    std::vector<JavaVMOption> vmOptions;
    // The entries point into the strings of options without copying them, so options must stay
    // alive until the VM is created.
    for (const std::string& o : options.options) vmOptions.push_back({const_cast<char*>(o.c_str()), nullptr});
    if (options.print) vmOptions.push_back({const_cast<char*>("vfprintf"), reinterpret_cast<void*>(options.print)});
    JavaVMInitArgs args{};
    args.version = kVersion;
    args.nOptions = jint(vmOptions.size());
    args.options = vmOptions.data();
    // An option the VM does not recognise makes the start fail instead of being skipped.
    args.ignoreUnrecognized = JNI_FALSE;
    JavaVM* vm = nullptr;
    JNIEnv* env = nullptr;
    jint result = JNI_CreateJavaVM(&vm, reinterpret_cast<void**>(&env), &args);
    if (result != JNI_OK) throw JavaError("the Java VM did not start (JNI_CreateJavaVM returned " + std::to_string(result) + ")");
    return *vm;
}

}  // namespace host::jni
