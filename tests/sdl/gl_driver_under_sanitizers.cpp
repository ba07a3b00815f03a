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

extern "C" const char* __lsan_default_suppressions() {
    return "leak:swrast_dri.so\n"
           "leak:libLLVM-15.so\n"
           "leak:libEGL_mesa.so\n"
           "leak:libGLX_mesa.so\n";
}
