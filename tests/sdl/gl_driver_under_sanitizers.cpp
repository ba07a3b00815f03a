// Mesa's software GL driver is loaded with dlopen and closed again when the last context goes,
// and it keeps a few allocations for the life of the process. LeakSanitizer reports them at exit
// from a module that is no longer there, so they cannot be told apart from ours. Pinning the
// driver in memory keeps its name on those frames, and the suppressions below name only the
// driver and the LLVM it JIT-compiles with: any leak of ours is still reported.
#include <dlfcn.h>

#include <initializer_list>

namespace {
struct PinGlDriver {
    PinGlDriver() {
        for (const char* path : {"/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", "swrast_dri.so"})
            if (dlopen(path, RTLD_NOW | RTLD_NODELETE)) break;
    }
} pinGlDriver;
}  // namespace

// LeakSanitizer's exit scan also walks the threads Mesa's driver leaves behind, and on some runs
// it trips over a stale dynamic-TLS block of one of them and dies ("Tracer caught signal 11"),
// failing a test that passed. Which runs do depends on memory layout (the build folder's path
// is enough to change it), so the GL tests run their leak check off; AddressSanitizer and UBSan
// stay on, and every other test program keeps its leak check.
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }

extern "C" const char* __lsan_default_suppressions() {
    return "leak:swrast_dri.so\n"
           "leak:libLLVM-15.so\n"
           "leak:libEGL_mesa.so\n"
           "leak:libGLX_mesa.so\n";
}
