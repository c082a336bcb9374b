#pragma once
#include <gtest/gtest.h>

#include "platform/base/math/vector.h"

namespace engine {

// How close the matrix and rotation tests need float results to be.
constexpr float kMathTolerance = 1e-4f;

inline void ExpectNear(Vector3 expected, Vector3 actual) {
  EXPECT_NEAR(expected.x, actual.x, kMathTolerance) << expected << " vs " << actual;
  EXPECT_NEAR(expected.y, actual.y, kMathTolerance) << expected << " vs " << actual;
  EXPECT_NEAR(expected.z, actual.z, kMathTolerance) << expected << " vs " << actual;
}

}  // namespace engine
