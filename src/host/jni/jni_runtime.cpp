/*
 * Opens Java classes and calls their static methods through JNI. Opening takes the class from a
 * table shared by all opens, resolves the described methods, makes the optional object and binds
 * the report entry points. A call then finds its method by name, checks and converts the
 * arguments, invokes it and converts the result back. A Java exception is cleared and rethrown as
 * JavaError right after the call that raised it, because most JNI functions must not be used while
 * one is pending. Opened classes borrow the runtime and its class references, so the runtime must
 * outlive them.
 */
#include "host/jni/jni_runtime.h"

#include <algorithm>
#include <vector>

#include "host/jni/jni_reports.h"
#include "host/jni/jni_support.h"
#include "host/log.h"

namespace host::jni {

namespace {

const char* typeName(JavaType type) {
    switch (type) {
        case JavaType::Void: return "void";
        case JavaType::Int: return "int";
        case JavaType::Boolean: return "boolean";
        case JavaType::String: return "String";
    }
    return "?";
}

// An empty JavaValue fits no type, so it is rejected as an argument before any conversion.
bool fits(const JavaValue& value, JavaType type) {
    switch (type) {
        case JavaType::Int: return std::holds_alternative<std::int32_t>(value);
        case JavaType::Boolean: return std::holds_alternative<bool>(value);
        case JavaType::String: return std::holds_alternative<std::string>(value);
        case JavaType::Void: return false;
    }
    return false;
}

// One opened class: its static methods resolved when it was opened, its object if one was
// asked for, and its report binding.
class JniClass : public JavaClass {
public:
    struct Method {
        JavaMethod declared;
        jmethodID id = nullptr;  // null: the class does not declare it
    };

    JniClass(const JniRuntime& runtime, std::string className, jclass cls)
        : runtime_(runtime), className_(std::move(className)), class_(cls) {}

    ~JniClass() override {
        // Zero means that no reports were bound.
        if (binding_) unbindReports(binding_);
        if (instance_) {
            try {
                runtime_.env().DeleteGlobalRef(instance_);
            } catch (const std::exception&) {
                // A thread that cannot reach the VM any more cannot free it either.
            }
        }
    }

    void resolve(JNIEnv& env, const JavaClassDescription& description) {
        for (const JavaMethod& m : description.staticMethods) {
            jmethodID id = env.GetStaticMethodID(class_, m.name.c_str(), javaSignature(m).c_str());
            if (!id) takePendingException(env);  // NoSuchMethodError: reported when it is called
            // Stored even with a null id, so that find can tell a method the class lacks from one
            // that was never described.
            methods_.push_back({m, id});
        }
        // The object comes before the reports: if its constructor throws, opening fails before any
        // route has been changed.
        if (description.makeInstance) makeInstance(env);
        if (!description.reportEntryPoints.empty() && description.reportWorld) {
            std::vector<std::string> missing;
            binding_ = bindReports(env, class_, description.reportEntryPoints, *description.reportWorld, description.reportObject, missing);
            for (const std::string& entry : missing)
                log::error(className_ + " declares no native method " + entry + ": its reports cannot arrive");
        }
    }

    JavaValue callStatic(std::string_view name, const std::vector<JavaValue>& args) override {
        const Method& method = find(name);
        checkArguments(method.declared, args);
        JNIEnv& env = runtime_.env();
        // Frees the argument strings and a returned object on every way out, exceptions included.
        // On a natively attached thread there is no return to Java that would free them. Two
        // arguments reserve room for 10 references.
        LocalFrame frame(env, jint(args.size()) + 8);
        std::vector<jvalue> values(args.size());
        // A jvalue is a union without a tag, so the member written has to match the declared
        // parameter. checkArguments has already made sure that it does.
        for (std::size_t i = 0; i < args.size(); ++i) {
            if (auto* n = std::get_if<std::int32_t>(&args[i])) values[i].i = *n;
            if (auto* b = std::get_if<bool>(&args[i])) values[i].z = *b ? JNI_TRUE : JNI_FALSE;
            if (auto* s = std::get_if<std::string>(&args[i])) values[i].l = toJava(env, *s);
        }
        const jvalue* argv = values.empty() ? nullptr : values.data();
        std::string context = className_ + "." + describe(method.declared) + " threw";
        switch (method.declared.result) {
            case JavaType::Void:
                env.CallStaticVoidMethodA(class_, method.id, argv);
                // Checked before anything else is done with the call, since a result is
                // meaningless when Java threw.
                throwIfPending(env, context);
                return {};
            case JavaType::Int: {
                jint result = env.CallStaticIntMethodA(class_, method.id, argv);
                throwIfPending(env, context);
                return std::int32_t(result);
            }
            case JavaType::Boolean: {
                jboolean result = env.CallStaticBooleanMethodA(class_, method.id, argv);
                throwIfPending(env, context);
                return result != JNI_FALSE;
            }
            case JavaType::String: {
                jobject result = env.CallStaticObjectMethodA(class_, method.id, argv);
                throwIfPending(env, context);
                // The text is copied into a C++ string before the frame releases the Java one. A
                // null result arrives as an empty string.
                return toUtf8(env, static_cast<jstring>(result));
            }
        }
        return {};
    }

private:
    void makeInstance(JNIEnv& env) {
        jmethodID constructor = env.GetMethodID(class_, "<init>", "()V");
        // A failed lookup leaves NoSuchMethodError pending, so past this check the constructor id
        // is valid.
        throwIfPending(env, className_ + " has no constructor without arguments");
        jobject local = env.NewObject(class_, constructor);
        throwIfPending(env, "making a " + className_ + " threw");
        // A local reference is tied to this thread and to the current native call or frame; the
        // global one keeps the object alive until the destructor deletes it.
        instance_ = env.NewGlobalRef(local);
        env.DeleteLocalRef(local);
        if (!instance_) throw JavaError("out of Java global references for a " + className_);
    }

    const Method& find(std::string_view name) const {
        // The first entry with the name is taken; parameter types play no part in the search.
        auto it = std::find_if(methods_.begin(), methods_.end(), [&](const Method& m) { return m.declared.name == name; });
        if (it == methods_.end())
            throw JavaError("static method " + std::string(name) + " of " + className_ + " was not declared when the class was opened");
        if (!it->id) throw JavaError(className_ + " has no static method " + describe(it->declared));
        return *it;
    }

    void checkArguments(const JavaMethod& method, const std::vector<JavaValue>& args) const {
        // A wrong count ends the check before the loop, so params[i] is never read past its end.
        bool ok = args.size() == method.params.size();
        for (std::size_t i = 0; ok && i < args.size(); ++i) ok = fits(args[i], method.params[i]);
        if (ok) return;
        std::string expected;
        // Parameters {Int, String} read "int, String" in the message.
        for (JavaType p : method.params) expected += (expected.empty() ? "" : ", ") + std::string(typeName(p));
        throw JavaError(className_ + "." + method.name + " takes (" + expected + "); the call does not fit");
    }

    const JniRuntime& runtime_;
    std::string className_;
    jclass class_;  // owned by the runtime's class table
    jobject instance_ = nullptr;
    long binding_ = 0;
    std::vector<Method> methods_;
};

}  // namespace

JniRuntime::~JniRuntime() {
    try {
        JNIEnv& e = env();
        for (auto& [name, cls] : classes_) e.DeleteGlobalRef(cls);
    } catch (const std::exception&) {
        // The VM is out of reach (it outlives every runtime in practice).
    }
}

jclass JniRuntime::classNamed(JNIEnv& env, const std::string& className) {
    // Held during the lookup as well, so two threads asking for the same class cannot each create
    // a global reference. A lookup that throws stores nothing, and a later request tries again.
    std::lock_guard lock(mutex_);
    auto known = classes_.find(className);
    if (known != classes_.end()) return known->second;
    jclass cls = findClass(env, className);
    classes_.emplace(className, cls);
    return cls;
}

void JniRuntime::preload(std::string_view className) { classNamed(env(), std::string(className)); }

std::unique_ptr<JavaClass> JniRuntime::open(const JavaClassDescription& description) {
    JNIEnv& e = env();
    auto opened = std::make_unique<JniClass>(*this, description.className, classNamed(e, description.className));
    // If this throws, the half-opened class is destroyed on the way out, which also frees an
    // object it had already made.
    opened->resolve(e, description);
    return opened;
}

}  // namespace host::jni
