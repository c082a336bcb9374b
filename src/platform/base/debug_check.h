#pragma once
// Checks of the engine's own bookkeeping (a handle table slot, a dispatch list, a tween
// slot): a failure is a bug in the engine, never bad data, so it stops at once with the
// place and what broke. On in test and sanitizer builds; compiled out of release builds,
// where the checked paths run every frame. Bad data and bad calls are refused with a
// message instead, in every build.
#if RACE_DEBUG_CHECKS
#include <cstdio>
#include <cstdlib>

#define ENGINE_DEBUG_CHECK(condition, what)                                                     \
  do {                                                                                          \
    if (!(condition)) {                                                                         \
      std::fprintf(stderr, "%s:%d: engine invariant broken: %s (%s)\n", __FILE__, __LINE__, what, \
                   #condition);                                                                 \
      std::abort();                                                                             \
    }                                                                                           \
  } while (false)
#else
#define ENGINE_DEBUG_CHECK(condition, what) \
  do {                                      \
  } while (false)
#endif
