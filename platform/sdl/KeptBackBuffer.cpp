#include "platform/sdl/KeptBackBuffer.h"

#include <EGL/egl.h>
#include <dlfcn.h>

namespace wp {

namespace {
template <typename F>
F Find(void* lib, const char* name) {
    return reinterpret_cast<F>(::dlsym(lib, name));
}
}  // namespace

bool KeepBackBuffer() {
    // Only the EGL library SDL loaded for the renderer, if it did: without an
    // EGL context current, there is no surface to ask.
    void* lib = ::dlopen("libEGL.so.1", RTLD_LAZY | RTLD_NOLOAD);
    if (!lib) return false;
    auto display = Find<PFNEGLGETCURRENTDISPLAYPROC>(lib, "eglGetCurrentDisplay");
    auto surface = Find<PFNEGLGETCURRENTSURFACEPROC>(lib, "eglGetCurrentSurface");
    auto set = Find<PFNEGLSURFACEATTRIBPROC>(lib, "eglSurfaceAttrib");
    auto query = Find<PFNEGLQUERYSURFACEPROC>(lib, "eglQuerySurface");
    bool kept = false;
    if (display && surface && set && query) {
        EGLDisplay d = display();
        EGLSurface s = surface(EGL_DRAW);
        EGLint behaviour = 0;
        kept = d != EGL_NO_DISPLAY && s != EGL_NO_SURFACE &&
               set(d, s, EGL_SWAP_BEHAVIOR, EGL_BUFFER_PRESERVED) == EGL_TRUE &&
               query(d, s, EGL_SWAP_BEHAVIOR, &behaviour) == EGL_TRUE && behaviour == EGL_BUFFER_PRESERVED;
    }
    ::dlclose(lib);
    return kept;
}

}  // namespace wp
