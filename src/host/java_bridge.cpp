/*
 * Gives the game typed calls into Java without any JNI types. The typed calls all go through the
 * virtual callStatic and then take the expected alternative out of the JavaValue it returns. The
 * signature text built here serves both method lookup and error messages. The installed runtime is
 * a single process-wide pointer that is not owned here.
 */
#include "host/java_bridge.h"

#include <atomic>

namespace host {

namespace {

std::atomic<JavaRuntime*> installedRuntime{nullptr};

const char* typeCode(JavaType type) {
    switch (type) {
        case JavaType::Void: return "V";
        case JavaType::Int: return "I";
        case JavaType::Boolean: return "Z";
        case JavaType::String: return "Ljava/lang/String;";
    }
    return "?";
}

const char* resultName(const JavaValue& v) {
    // The cases follow the order of the alternatives in JavaValue, so a reordered variant needs
    // these changed with it.
    switch (v.index()) {
        case 0: return "nothing";
        case 1: return "an int";
        case 2: return "a boolean";
        default: return "a String";
    }
}

template <class T>
T resultAs(JavaValue value, std::string_view method) {
    // Nothing is converted: callString on a method that gave an int throws "<method> returned an
    // int".
    if (auto* v = std::get_if<T>(&value)) return std::move(*v);
    throw JavaError(std::string(method) + " returned " + resultName(value));
}

}  // namespace

std::string javaSignature(const JavaMethod& method) {
    std::string signature = "(";
    for (JavaType p : method.params) signature += typeCode(p);
    return signature + ")" + typeCode(method.result);
}

std::string describe(const JavaMethod& method) { return method.name + javaSignature(method); }

void JavaClass::callVoid(std::string_view method, const std::vector<JavaValue>& args) { callStatic(method, args); }

std::string JavaClass::callString(std::string_view method, const std::vector<JavaValue>& args) {
    return resultAs<std::string>(callStatic(method, args), method);
}

bool JavaClass::callBoolean(std::string_view method, const std::vector<JavaValue>& args) {
    return resultAs<bool>(callStatic(method, args), method);
}

std::int32_t JavaClass::callInt(std::string_view method, const std::vector<JavaValue>& args) {
    return resultAs<std::int32_t>(callStatic(method, args), method);
}

JavaRuntime* javaRuntime() { return installedRuntime.load(); }
void setJavaRuntime(JavaRuntime* runtime) { installedRuntime.store(runtime); }

}  // namespace host
