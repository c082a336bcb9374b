/*
 * Gives the physics zero, negative, non-finite and huge values through setters, scene files,
 * scales and rotations, and gives the broad phase boxes wider than its grid. Most cases drop a
 * ball over the collider and step the world: where the ball ends up shows whether the shape takes
 * part. Log lines are counted next to that, since a refused value must be reported once, not on
 * every step, and a zero scale not at all.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "physics/physics_fixture.h"
#include "platform/base/debug_log.h"
#include "platform/data/scene_loader.h"
#include "platform/physics/broad_phase.h"
#include "platform/scene/game_object.h"
#include "platform/scene/transform.h"
#include "temp_folder.h"

namespace {

using engine::Rigidbody;
using engine::Vector3;

// NaN compares false with everything, so a check such as "size <= 0" would let it through; it
// needs cases of its own.
const float kNaN = std::nanf("");

// A setter given a value it must refuse: one error line, and the collider keeps working.
struct SetterCase {
  std::string name;
  // Adds a collider and then passes it the bad value, so the ball lands on the shape the collider
  // had before the refused call.
  std::function<void(engine::GameObject&)> addAndBreak;
};

// WithParamInterface adds only the parameter: PhysicsTest already brings in the test base class,
// and TestWithParam would bring in a second one.
class BadSetterTest : public PhysicsTest, public ::testing::WithParamInterface<SetterCase> {};

TEST_P(BadSetterTest, IsRefusedWithOneLineAndTheShapeStillStopsABall) {
  engine::GameObject& slab = Object("Slab", {0, 0, 0});
  engine::Debug::ScopedLogCapture log;
  GetParam().addAndBreak(slab);
  EXPECT_EQ(log.Count(engine::Debug::Level::Error), 1u);
  // Counts lines of every level and stops here on a mismatch, because the next line reads the
  // first entry.
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_NE(log.Lines()[0].text.find("'Slab'"), std::string::npos) << log.Lines()[0].text;
  Rigidbody& ball = SphereBody("Ball", {0, 3, 0});
  Steps(100);
  EXPECT_GT(ball.position().y, 0.5f);
  // The hundred steps added nothing: had the bad value been kept, the step could have complained
  // about it as well.
  EXPECT_EQ(log.Lines().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Values, BadSetterTest,
    ::testing::Values(
        SetterCase{"BoxZeroSize", [](engine::GameObject& o) { o.AddComponent<engine::BoxCollider>()->SetSize({2, 0, 2}); }},
        SetterCase{"BoxNaNSize",
                   [](engine::GameObject& o) { o.AddComponent<engine::BoxCollider>()->SetSize({kNaN, 1, 1}); }},
        SetterCase{"SphereZeroRadius",
                   [](engine::GameObject& o) { o.AddComponent<engine::SphereCollider>()->SetRadius(0); }},
        SetterCase{"SphereInfiniteRadius",
                   [](engine::GameObject& o) { o.AddComponent<engine::SphereCollider>()->SetRadius(INFINITY); }},
        SetterCase{"CapsuleNegativeRadius",
                   [](engine::GameObject& o) { o.AddComponent<engine::CapsuleCollider>()->SetRadius(-0.5f); }},
        SetterCase{"CapsuleZeroHeight",
                   [](engine::GameObject& o) { o.AddComponent<engine::CapsuleCollider>()->SetHeight(0); }},
        SetterCase{"CenterNaN",
                   [](engine::GameObject& o) { o.AddComponent<engine::SphereCollider>()->SetCenter({0, kNaN, 0}); }}),
    [](const auto& info) { return info.param.name; });

// Values from a scene file skip the setters: the step refuses the shape once and leaves it out.
struct FileCase {
  std::string name;
  std::string component;
  // Spliced in right before the "components" key, so a field given here must end with a comma, as
  // the scales below do.
  std::string objectFields;  // more fields of the object, e.g. its scale
};

class BadFileValueTest : public PhysicsTest, public ::testing::WithParamInterface<FileCase> {};

TEST_P(BadFileValueTest, ShapeIsLeftOutWithOneLineAndNeighboursCarryOn) {
  const TempFolder folder;
  const std::filesystem::path file =
      folder.Write("scene.json", R"({"objects": [{"name": "Broken", "position": [0, 0, 0], )" +
                                     GetParam().objectFields + R"("components": [)" + GetParam().component +
                                     "]}]}");
  ASSERT_EQ(engine::LoadSceneFile(file.string()), std::nullopt);
  // A sound slab with its own ball, 10 units away, shows that refusing one shape does not stop the
  // step for the others.
  StaticBox("Slab", {10, 0, 0}, {2, 1, 2});
  Rigidbody& fallsThrough = SphereBody("OverBroken", {0, 3, 0});
  Rigidbody& lands = SphereBody("OverSlab", {10, 3, 0});
  // Opened after the load, so the one error counted must come from the steps, and a hundred of
  // them may report the shape only once.
  engine::Debug::ScopedLogCapture log;
  Steps(100);
  EXPECT_EQ(log.Count(engine::Debug::Level::Error), 1u);
  ASSERT_FALSE(log.Lines().empty());
  EXPECT_NE(log.Lines()[0].text.find("'Broken'"), std::string::npos) << log.Lines()[0].text;
  EXPECT_LT(fallsThrough.position().y, -1.0f);
  // The slab is 1 high and centred on y 0, so its top is at 0.5 and the ball's centre rests one
  // radius above it, at 1.0.
  EXPECT_NEAR(lands.position().y, 1.0f, 0.02f);
}

INSTANTIATE_TEST_SUITE_P(
    Files, BadFileValueTest,
    ::testing::Values(FileCase{"BoxNegativeSize", R"({"type": "BoxCollider", "fields": {"size": [2, -1, 2]}})", ""},
                      FileCase{"SphereZeroRadius", R"({"type": "SphereCollider", "fields": {"radius": 0}})", ""},
                      FileCase{"CapsuleZeroHeight", R"({"type": "CapsuleCollider", "fields": {"height": 0}})", ""},
                      // Past the broad phase's grid: its cell arithmetic must never see it.
                      FileCase{"BoxHugeScale", R"({"type": "BoxCollider"})", R"("scale": [1e30, 1e30, 1e30], )"},
                      FileCase{"SphereHugeScale", R"({"type": "SphereCollider"})", R"("scale": [1e7, 1e7, 1e7], )"}),
    [](const auto& info) { return info.param.name; });

// Pop-ins start from a scale of zero and squashed humans end at one: such a collider
// sits out without a word and takes part again once it has a size.
TEST_F(PhysicsTest, AColliderScaledToZeroSitsOutQuietlyUntilItGrows) {
  using Make = std::function<void(engine::GameObject&)>;
  // A shape need not be zero on every axis to vanish: the flat box loses only its height, and the
  // capsule keeps its height but has no width.
  const struct {
    const char* kind;
    Make add;
    engine::Vector3 scale;
  } cases[] = {
      {"box, flat", [](engine::GameObject& o) { o.AddComponent<engine::BoxCollider>()->SetSize({2, 1, 2}); }, {1, 0, 1}},
      {"box", [](engine::GameObject& o) { o.AddComponent<engine::BoxCollider>()->SetSize({2, 1, 2}); }, {0, 0, 0}},
      {"sphere", [](engine::GameObject& o) { o.AddComponent<engine::SphereCollider>()->SetRadius(1); }, {0, 0, 0}},
      {"capsule", [](engine::GameObject& o) { o.AddComponent<engine::CapsuleCollider>(); }, {0, 1, 0}},
  };
  float x = 0;
  for (const auto& c : cases) {
    // Objects of earlier cases stay in the world, so each case gets its own place, 20 units
    // further along.
    x += 20;
    engine::GameObject& shrunk = Object(std::string("Shrunk ") + c.kind, {x, 0, 0});
    c.add(shrunk);
    shrunk.transform().SetLocalScale(c.scale);
    Rigidbody& fallsThrough = SphereBody("Through", {x, 3, 0});
    engine::Debug::ScopedLogCapture log;
    Steps(60);
    EXPECT_EQ(log.Count(engine::Debug::Level::Error), 0u) << c.kind;
    EXPECT_LT(fallsThrough.position().y, -1.0f) << c.kind;
    // Only the scale changes and no setter is called, so the step has to notice by itself that the
    // collider has a size again.
    shrunk.transform().SetLocalScale(engine::Vector3::one());
    // The first ball has already fallen past, so a new one is dropped from the same height.
    Rigidbody& lands = SphereBody("Lands", {x, 3, 0});
    Steps(60);
    EXPECT_GT(lands.position().y, 0.5f) << c.kind;
  }
}

TEST_F(PhysicsTest, BadRotationsAreRefusedAndThePoseKept) {
  Rigidbody& body = SphereBody("Body", {0, 1, 0});
  const engine::Quaternion start = body.rotation();
  engine::Debug::ScopedLogCapture log;
  // A quaternion of four zeros has no length to normalise by, so it describes no rotation.
  body.SetRotation({0, 0, 0, 0});
  body.MoveRotation({kNaN, 0, 0, 1});
  body.SetAngularVelocity({0, INFINITY, 0});
  EXPECT_EQ(log.Count(engine::Debug::Level::Error), 3u);
  // Steps run before the comparison so that a target rotation or a spin that had been kept would
  // show as a turn.
  Steps(2);
  EXPECT_EQ(body.rotation(), start);
}

// Under UBSan this caught the cell count of a box across the whole grid overflowing.
TEST(BroadPhaseTest, BoxesSpanningTheWholeGridArePairedOnce) {
  engine::physics_detail::BroadPhase broadPhase;
  // The first box covers everything, the second is a unit cube, and the third runs through that
  // cube along the whole x axis. All three overlap, and though they may share many cells, each
  // pair must come out once.
  const std::vector<engine::physics_detail::Aabb> boxes{
      {{-1e30f, -1e30f, -1e30f}, {1e30f, 1e30f, 1e30f}}, {{0, 0, 0}, {1, 1, 1}}, {{-1e30f, 0, 0}, {1e30f, 1, 1}}};
  // No layer, a mask that meets every layer, and a body: two boxes without bodies would not be
  // paired at all.
  const std::vector<engine::physics_detail::PairFilter> everyBoxHasABody(boxes.size(), {0, ~0u, true});
  std::vector<std::pair<uint32_t, uint32_t>> pairs;
  broadPhase.FindPairs(boxes, everyBoxHasABody, pairs);
  // The order of pairs is not under test here, so sorting makes the comparison independent of it.
  std::sort(pairs.begin(), pairs.end());
  EXPECT_EQ(pairs, (std::vector<std::pair<uint32_t, uint32_t>>{{0, 1}, {0, 2}, {1, 2}}));
}

}  // namespace
