// The thin layer over jni.h that the rest of the bridge is built on: this thread's JNIEnv,
// pending Java exceptions turned into C++ errors, Java strings to and from UTF-8, and lookups
// that fail with a message naming what is missing. Kept to JNI_VERSION_1_6 so that the same
// code runs on Android and on a desktop JVM.
#pragma once

#include <jni.h>

#include <optional>
#include <string>
#include <string_view>

namespace host::jni {

inline constexpr jint kVersion = JNI_VERSION_1_6;

// This thread's JNIEnv. A thread the VM does not know yet is attached (as a daemon) and
// detached again when it ends.
JNIEnv& envFor(JavaVM& vm);

// When an exception is pending: clears it and returns its description, such as
// "java.lang.IllegalStateException: no ads today"; otherwise nothing.
std::optional<std::string> takePendingException(JNIEnv& env);
// Throws host::JavaError(context + ": " + description) when an exception is pending (cleared).
void throwIfPending(JNIEnv& env, std::string_view context);

// Strings cross as real UTF-8 (not the VM's modified UTF-8): characters outside the basic
// plane and NUL survive, and malformed input becomes U+FFFD rather than an error.
std::u16string utf8ToUtf16(std::string_view utf8);
std::string utf16ToUtf8(std::u16string_view utf16);
std::string toUtf8(JNIEnv& env, jstring text);       // null gives ""
jstring toJava(JNIEnv& env, std::string_view utf8);  // a new local reference; throws JavaError

// "com.velmora.service.JniService" -> a global reference; throws JavaError naming the class.
jclass findClass(JNIEnv& env, std::string_view dottedName);

// Local references made between construction and destruction are freed together.
class LocalFrame {
public:
    LocalFrame(JNIEnv& env, jint capacity);
    ~LocalFrame();
    LocalFrame(const LocalFrame&) = delete;
    LocalFrame& operator=(const LocalFrame&) = delete;

private:
    JNIEnv& env_;
};

}  // namespace host::jni
