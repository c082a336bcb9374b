/*
 * Loads libEGL at run time, then goes from display to configuration, surface and context, each
 * stage needing a handle from an earlier one. A failure leaves a text in the result's error and,
 * before the last stage, returns at once. Success shows as a context other than EGL_NO_CONTEXT; it
 * is then current on the calling thread, and getProcAddress can be used to load the GL functions.
 */
#pragma once
// A GLES 3 context drawing into an off-screen EGL surface, for the benchmarks that draw.
// Under Xvfb this is Mesa's software renderer: xvfb-run -a -s "-screen 0 540x960x24" ...
#include <dlfcn.h>

// Must come before egl.h: it hides the function prototypes, so calls go through pointers found at
// run time and the program needs no link to libEGL.
#define EGL_EGL_PROTOTYPES 0
#include <EGL/egl.h>

#include <string>

namespace bench {

struct Egl {
  PFNEGLGETPROCADDRESSPROC getProcAddress = nullptr;
  EGLDisplay display = EGL_NO_DISPLAY;
  EGLContext context = EGL_NO_CONTEXT;
  EGLSurface surface = EGL_NO_SURFACE;
  std::string error;
};

template <class F>
inline F FindEntry(void* library, const char* name) {
  return reinterpret_cast<F>(dlsym(library, name));
}

inline Egl OpenOffscreenContext(int width, int height) {
  Egl egl;
  void* library = dlopen("libEGL.so.1", RTLD_NOW | RTLD_GLOBAL);
  if (!library) {
    egl.error = "no libEGL.so.1";
    return egl;
  }
  egl.getProcAddress = FindEntry<PFNEGLGETPROCADDRESSPROC>(library, "eglGetProcAddress");
  auto getDisplay = FindEntry<PFNEGLGETDISPLAYPROC>(library, "eglGetDisplay");
  auto initialize = FindEntry<PFNEGLINITIALIZEPROC>(library, "eglInitialize");
  auto chooseConfig = FindEntry<PFNEGLCHOOSECONFIGPROC>(library, "eglChooseConfig");
  auto bindApi = FindEntry<PFNEGLBINDAPIPROC>(library, "eglBindAPI");
  auto createSurface = FindEntry<PFNEGLCREATEPBUFFERSURFACEPROC>(library, "eglCreatePbufferSurface");
  auto createContext = FindEntry<PFNEGLCREATECONTEXTPROC>(library, "eglCreateContext");
  auto makeCurrent = FindEntry<PFNEGLMAKECURRENTPROC>(library, "eglMakeCurrent");
  if (!egl.getProcAddress || !getDisplay || !initialize || !chooseConfig || !bindApi || !createSurface ||
      !createContext || !makeCurrent) {
    egl.error = "libEGL lacks an entry point";
    return egl;
  }
  egl.display = getDisplay(EGL_DEFAULT_DISPLAY);
  if (egl.display == EGL_NO_DISPLAY || !initialize(egl.display, nullptr, nullptr)) {
    egl.error = "no EGL display (run under xvfb-run)";
    return egl;
  }
  // Without the pbuffer bit EGL would look for window configurations; the colour and depth sizes
  // are minimums.
  const EGLint configAttributes[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE, EGL_OPENGL_ES3_BIT,
                                     EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8, EGL_BLUE_SIZE, 8, EGL_DEPTH_SIZE, 24,
                                     EGL_NONE};
  EGLConfig config = nullptr;
  EGLint found = 0;
  // eglChooseConfig also succeeds when nothing matches, so the count has to be checked too.
  if (!chooseConfig(egl.display, configAttributes, &config, 1, &found) || found == 0) {
    egl.error = "no EGL configuration for GLES 3 off-screen drawing";
    return egl;
  }
  bindApi(EGL_OPENGL_ES_API);
  const EGLint surfaceAttributes[] = {EGL_WIDTH, width, EGL_HEIGHT, height, EGL_NONE};
  egl.surface = createSurface(egl.display, config, surfaceAttributes);
  const EGLint contextAttributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_NONE};
  egl.context = createContext(egl.display, config, EGL_NO_CONTEXT, contextAttributes);
  if (egl.surface == EGL_NO_SURFACE || egl.context == EGL_NO_CONTEXT ||
      !makeCurrent(egl.display, egl.surface, egl.surface, egl.context)) {
    egl.error = "no GLES 3 context";
    // Callers look at the context, not the surface, so a failed surface or make-current must clear
    // it as well.
    egl.context = EGL_NO_CONTEXT;
  }
  return egl;
}

}  // namespace bench
