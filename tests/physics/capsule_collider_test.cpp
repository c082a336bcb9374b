#include <gtest/gtest.h>

#include <string>

#include "physics/physics_fixture.h"

namespace {

using engine::CapsuleCollider;
using engine::Vector3;

struct CapsuleAxisCase {
  std::string name;
  CapsuleCollider::Direction direction;
  float halfLength;  // from the centre to the tip of a cap, along the axis
  float radius;      // across it
  Vector3 axis;
  Vector3 across;
};

class CapsuleAxisTest : public PhysicsTest, public ::testing::WithParamInterface<CapsuleAxisCase> {};

// On an object scaled (1, 2, 3), a capsule of radius 0.5 and height 4 is as long as the
// scale along its axis makes it, and as thick as the larger scale across it.
TEST_P(CapsuleAxisTest, TakesItsLengthAndThicknessFromTheScaleOfItsAxes) {
  const CapsuleAxisCase& c = GetParam();
  engine::GameObject& o = Object("Capsule", {0, 0, 0});
  o.transform().SetLocalScale({1, 2, 3});
  auto* capsule = o.AddComponent<CapsuleCollider>();
  capsule->SetRadius(0.5f);
  capsule->SetHeight(4);
  capsule->SetDirection(c.direction);
  constexpr float kFrom = 20;
  const auto tip = engine::Physics::Raycast(c.axis * kFrom, -c.axis, 100);
  ASSERT_TRUE(tip);
  EXPECT_NEAR(tip->distance, kFrom - c.halfLength, 1e-4f);
  const auto side = engine::Physics::Raycast(c.across * kFrom, -c.across, 100);
  ASSERT_TRUE(side);
  EXPECT_NEAR(side->distance, kFrom - c.radius, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(
    Directions, CapsuleAxisTest,
    ::testing::Values(CapsuleAxisCase{"X", CapsuleCollider::Direction::X, 2, 1.5f, {1, 0, 0}, {0, 0, 1}},
                      CapsuleAxisCase{"Y", CapsuleCollider::Direction::Y, 4, 1.5f, {0, 1, 0}, {0, 0, 1}},
                      CapsuleAxisCase{"Z", CapsuleCollider::Direction::Z, 6, 1, {0, 0, 1}, {0, 1, 0}}),
    [](const auto& info) { return info.param.name; });

}  // namespace
