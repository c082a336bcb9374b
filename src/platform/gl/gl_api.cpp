/*
 * Off the web, expands one list of entry points twice: first to define each pointer as null, then
 * to look each up by name. LoadApi must succeed before any GL call, as calling a null pointer
 * crashes.
 */
#include "platform/gl/gl_api.h"

#if !defined(__EMSCRIPTEN__)
#include <dlfcn.h>
#endif

namespace engine::gl {

#if defined(__EMSCRIPTEN__)

bool LoadApi(ProcLoader, std::string&) { return true; }

#else

#define RACE_GL_DEFINE(name, type) type name = nullptr;
RACE_GL_FUNCTIONS(RACE_GL_DEFINE)
#undef RACE_GL_DEFINE

namespace {

constexpr const char* kLibraryNames[] = {"libGLESv2.so.2", "libGLESv2.so"};

void* SystemLibrary() {
  // Runs once: the handle stays open, and a failed open is remembered as null, not retried.
  static void* library = [] {
    for (const char* name : kLibraryNames)
      if (void* handle = dlopen(name, RTLD_NOW | RTLD_GLOBAL)) return handle;
    return static_cast<void*>(nullptr);
  }();
  return library;
}

}  // namespace

bool LoadApi(ProcLoader loader, std::string& error) {
  void* library = loader ? nullptr : SystemLibrary();
  if (!loader && !library) {
    error = "no OpenGL ES library (libGLESv2.so.2) could be opened";
    return false;
  }
  std::string missing;
  auto find = [&](const char* name) -> void* { return loader ? loader(name) : dlsym(library, name); };
// Misses are gathered instead of stopping at the first, giving for example "glClear, glFlush".
#define RACE_GL_LOAD(name, type)                                   \
  name = reinterpret_cast<type>(find(#name));                      \
  if (!name) missing += (missing.empty() ? "" : ", ") + std::string(#name);
  RACE_GL_FUNCTIONS(RACE_GL_LOAD)
#undef RACE_GL_LOAD
  if (!missing.empty()) {
    // Pointers that were found stay set, so one non-null pointer doesn't prove that loading
    // succeeded.
    error = "the OpenGL ES library lacks " + missing;
    return false;
  }
  return true;
}

#endif

}  // namespace engine::gl
