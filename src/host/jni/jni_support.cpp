/*
 * Supplies the JNI basics that calls and reports share: the current thread's environment,
 * exceptions, strings, class lookup and local frames. Failed JNI calls end in
 * takePendingException, which clears the exception so that the thread can go on using JNI, and
 * throwIfPending turns it into a JavaError. Strings pass through UTF-16 in both directions,
 * because JNI's own UTF functions use a modified encoding.
 */
#include "host/jni/jni_support.h"

#include <algorithm>
#include <limits>

#include "host/java_bridge.h"
#include "host/utf8.h"

namespace host::jni {

namespace {

// Detaches, at thread exit, a thread that envFor attached.
struct AttachedThread {
    // Set only for threads that envFor attached; threads that Java started keep null here and are
    // never detached by this code.
    JavaVM* vm = nullptr;
    ~AttachedThread() {
        if (vm) vm->DetachCurrentThread();
    }
};
thread_local AttachedThread attachedThread;

void appendUtf16(std::u16string& out, char32_t c) {
    if (c < 0x10000) {
        out += char16_t(c);
    } else {
        // U+1F600 leaves 0xF600 here: the upper bits 0x3D give 0xD83D and the lower ten bits 0x200
        // give 0xDE00.
        c -= 0x10000;
        out += char16_t(0xD800 + (c >> 10));
        out += char16_t(0xDC00 + (c & 0x3FF));
    }
}

}  // namespace

JNIEnv& envFor(JavaVM& vm) {
    void* env = nullptr;
    jint got = vm.GetEnv(&env, kVersion);
    if (got == JNI_OK) return *static_cast<JNIEnv*>(env);
    if (got != JNI_EDETACHED) throw JavaError("the Java VM does not offer JNI version 1.6");
    JNIEnv* attached = nullptr;
    // A daemon thread does not hold up the shutdown of the VM.
    if (vm.AttachCurrentThreadAsDaemon(reinterpret_cast<void**>(&attached), nullptr) != JNI_OK)
        throw JavaError("this thread could not be attached to the Java VM");
    attachedThread.vm = &vm;
    return *attached;
}

std::optional<std::string> takePendingException(JNIEnv& env) {
    jthrowable thrown = env.ExceptionOccurred();
    if (!thrown) return std::nullopt;
    // Cleared before the lookups below, which must not run with an exception pending; thrown still
    // refers to it.
    env.ExceptionClear();
    std::string description = "an exception that cannot describe itself";
    jclass throwable = env.FindClass("java/lang/Throwable");
    jmethodID toString = throwable ? env.GetMethodID(throwable, "toString", "()Ljava/lang/String;") : nullptr;
    if (toString) {
        auto text = static_cast<jstring>(env.CallObjectMethod(thrown, toString));
        if (!env.ExceptionCheck()) description = toUtf8(env, text);
        if (text) env.DeleteLocalRef(text);
    }
    // A failed lookup or a toString that throws would otherwise leave a new exception behind for
    // the caller's next JNI call.
    env.ExceptionClear();  // whatever describing it may have raised
    if (throwable) env.DeleteLocalRef(throwable);
    env.DeleteLocalRef(thrown);
    return description;
}

void throwIfPending(JNIEnv& env, std::string_view context) {
    if (auto description = takePendingException(env)) throw JavaError(std::string(context) + ": " + *description);
}

std::u16string utf8ToUtf16(std::string_view utf8) {
    std::u16string out;
    out.reserve(utf8.size());
    for (char32_t c : utf8::decode(utf8)) appendUtf16(out, c);
    return out;
}

std::string utf16ToUtf8(std::u16string_view utf16) {
    std::string out;
    out.reserve(utf16.size());
    for (std::size_t i = 0; i < utf16.size(); ++i) {
        char32_t c = utf16[i];
        bool high = c >= 0xD800 && c <= 0xDBFF;
        bool low = c >= 0xDC00 && c <= 0xDFFF;
        if (high && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 && utf16[i + 1] <= 0xDFFF) {
            // The reverse of appendUtf16: 0xD83D and 0xDE00 give 0x10000 + 0xF400 + 0x200, which
            // is U+1F600. The extra increment skips the low half just used.
            c = 0x10000 + ((c - 0xD800) << 10) + (utf16[i + 1] - 0xDC00);
            ++i;
        } else if (high || low) {
            c = utf8::kReplacement;  // half a pair
        }
        utf8::append(out, c);
    }
    return out;
}

std::string toUtf8(JNIEnv& env, jstring text) {
    if (!text) return "";
    jsize length = env.GetStringLength(text);
    // Lengths are in UTF-16 units, so a character outside the basic plane counts as two.
    std::u16string units(std::size_t(length), u'\0');
    env.GetStringRegion(text, 0, length, reinterpret_cast<jchar*>(units.data()));
    throwIfPending(env, "reading a Java string");
    return utf16ToUtf8(units);
}

jstring toJava(JNIEnv& env, std::string_view utf8) {
    std::u16string units = utf8ToUtf16(utf8);
    // NewString takes a signed jsize, so a longer length could not be passed on correctly.
    if (units.size() > std::size_t(std::numeric_limits<jsize>::max()))
        throw JavaError("a string of " + std::to_string(utf8.size()) + " bytes is too long for Java");
    jstring text = env.NewString(reinterpret_cast<const jchar*>(units.data()), jsize(units.size()));
    throwIfPending(env, "making a Java string");
    if (!text) throw JavaError("making a Java string failed");
    return text;
}

jclass findClass(JNIEnv& env, std::string_view dottedName) {
    std::string path(dottedName);
    // FindClass expects slashes: "java.lang.String" is looked up as "java/lang/String".
    std::replace(path.begin(), path.end(), '.', '/');
    jclass local = env.FindClass(path.c_str());
    throwIfPending(env, "Java class " + std::string(dottedName) + " not found");
    if (!local) throw JavaError("Java class " + std::string(dottedName) + " not found");
    // Only a global reference can be kept for later calls and used on other threads. The caller
    // owns it.
    auto global = static_cast<jclass>(env.NewGlobalRef(local));
    env.DeleteLocalRef(local);
    if (!global) throw JavaError("out of Java global references for " + std::string(dottedName));
    return global;
}

LocalFrame::LocalFrame(JNIEnv& env, jint capacity) : env_(env) {
    // When this fails the constructor throws, so the destructor does not run and no frame is
    // popped that was never pushed.
    if (env_.PushLocalFrame(capacity) != 0) {
        throwIfPending(env_, "reserving Java local references");
        throw JavaError("reserving Java local references failed");
    }
}

// Passing null carries no reference out to the enclosing frame, so anything needed later must be
// copied or made global first.
LocalFrame::~LocalFrame() { env_.PopLocalFrame(nullptr); }

}  // namespace host::jni
