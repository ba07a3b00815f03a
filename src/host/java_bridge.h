// The Java side of the platform (Android's runtime, or a JVM started by a test), reached
// without jni.h: a class is opened once with the static methods it will be called by, then
// called by method name with plain C++ values. Strings cross as UTF-8.
//
// Reports from Java (static native methods `void name(String)` of the opened class) may come
// on any thread; they only post a message to the named object, which the frame loop delivers
// at the start of the next frame (World::postMessage). No game code runs on a Java thread.
//
// The program installs its runtime with setJavaRuntime; without one, javaRuntime() is null and
// the game uses its simulated platform.
#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace host {

class World;

// A lookup that failed, arguments that do not fit, or an exception thrown by Java (which has
// been cleared and is described in the message).
struct JavaError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

enum class JavaType { Void, Int, Boolean, String };

struct JavaMethod {
    std::string name;
    std::vector<JavaType> params;
    JavaType result = JavaType::Void;
};
// The JNI signature: {Int, String} -> Void gives "(ILjava/lang/String;)V".
std::string javaSignature(const JavaMethod& method);
// "showAd(ILjava/lang/String;)V"
std::string describe(const JavaMethod& method);

using JavaValue = std::variant<std::monostate, std::int32_t, bool, std::string>;

struct JavaClassDescription {
    std::string className;                  // "com.velmora.service.JniService"
    std::vector<JavaMethod> staticMethods;  // resolved when the class is opened
    bool makeInstance = false;              // make one object with the no-argument constructor
    // Static native methods `void name(String)`; each call becomes
    // reportWorld->postMessage(reportObject, name, text).
    std::vector<std::string> reportEntryPoints;
    World* reportWorld = nullptr;
    std::string reportObject;
};

class JavaClass {
public:
    virtual ~JavaClass() = default;
    // Calls a static method declared in the class description. Throws JavaError when the class lacks it,
    // the arguments do not fit its parameters, or Java throws.
    virtual JavaValue callStatic(std::string_view method, const std::vector<JavaValue>& args) = 0;

    void callVoid(std::string_view method, const std::vector<JavaValue>& args = {});
    std::string callString(std::string_view method, const std::vector<JavaValue>& args = {});
    bool callBoolean(std::string_view method, const std::vector<JavaValue>& args = {});
    std::int32_t callInt(std::string_view method, const std::vector<JavaValue>& args = {});
};

class JavaRuntime {
public:
    virtual ~JavaRuntime() = default;
    // Throws JavaError naming the class when it cannot be found or made. A missing static
    // method fails only when called; a missing report entry point is logged as an error.
    // Reports stop when the returned class is destroyed.
    virtual std::unique_ptr<JavaClass> open(const JavaClassDescription& description) = 0;
};

JavaRuntime* javaRuntime();  // null when the program has no Java VM
void setJavaRuntime(JavaRuntime* runtime);

}  // namespace host
