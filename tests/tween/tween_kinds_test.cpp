// Each kind of tween drives its own property from the value it finds to the value it was
// given, along the ease, and leaves everything else alone.
#include <array>
#include <functional>
#include <ostream>
#include <string>

#include "platform/base/math/quaternion.h"
#include "platform/render/material.h"
#include "tween/tween_fixture.h"

namespace engine {
namespace {

using Values = std::array<float, 4>;

// A child under a moved and scaled parent, so world and local values differ.
struct Stage {
  // These pointers do not own anything: the objects belong to the test's world. A fixture that
  // does not need one of them leaves it null.
  Transform* parent = nullptr;
  Transform* child = nullptr;
  MeshRenderer* renderer = nullptr;
  float plain = 0;
};

// All kinds of value are brought to four floats so that one test body can compare them. Slots a
// kind does not use are 0 here and in the expected rows, so they always match.
Values Of(Vector3 v) { return {v.x, v.y, v.z, 0}; }
Values Of(Color c) { return {c.r, c.g, c.b, c.a}; }
Values Of(float f) { return {f, 0, 0, 0}; }

struct KindCase {
  std::string name;
  // The length is a parameter because the tests run the same row with one second and with none.
  // The ease is left alone, which lets one test check the default.
  std::function<Tween(Stage&, float)> start;  // the duration is given
  std::function<Values(Stage&)> read;
  // Must agree with what SetUp puts on the stage, in the space the row reads: the child starts at
  // world (12, 2, 2) but at local (1, 1, 1).
  Values from;
  Values to;
};
void PrintTo(const KindCase& c, std::ostream* out) { *out << c.name; }

class TweenKinds : public TweenTest, public ::testing::WithParamInterface<KindCase> {
 protected:
  // A member and not a local, because some rows give the tween lambdas or references into it that
  // are used on later frames.
  Stage stage;

  // The parent's offset and scale make world and local values differ, so a tween that mixed up the
  // two spaces would miss its row's numbers. The material values and the plain float are set to
  // the starts that the rows name.
  void SetUp() override {
    TweenTest::SetUp();
    stage.parent = &Thing({10, 0, 0}, "Parent");
    stage.parent->SetLocalScale({2, 2, 2});
    stage.child = &Thing({}, "Child");
    // With false the child keeps its local values and takes on the parent's offset and scale. The
    // local position set next then gives world x as 10 + 2 * 1 = 12, and y and z as 2 * 1 = 2.
    stage.child->SetParent(stage.parent, false);
    stage.child->SetLocalPosition({1, 1, 1});  // world (12, 2, 2)
    stage.renderer = stage.child->gameObject().AddComponent<MeshRenderer>();
    stage.renderer->material().SetColor(MaterialProperty::kLightPositiveZ, {0, 0, 0, 1});
    stage.renderer->material().SetFloat(MaterialProperty::kOutline, 1);
    stage.plain = 2;
  }

  // Reads the property through the row's own reader and compares all four slots, so an axis or
  // channel that should have stayed still is checked along with the one that moves.
  void ExpectValues(const Values& expected, const char* when) {
    const Values actual = GetParam().read(stage);
    for (size_t i = 0; i < actual.size(); ++i) EXPECT_NEAR(actual[i], expected[i], 1e-3f) << when << " [" << i << "]";
  }
};

TEST_P(TweenKinds, FollowsTheEaseFromTheFoundValueToTheGivenOne) {
  const KindCase& kind = GetParam();
  kind.start(stage, 1).SetEase(Ease::Linear);
  // No frame has run yet: making a tween without a given start must not disturb the value.
  ExpectValues(kind.from, "at once");
  Seconds(0.5f);
  Values half;
  // For the MoveX row this is (12 + 20) / 2 = 16 in x, with y and z at 2 because their start and
  // end are equal.
  for (size_t i = 0; i < half.size(); ++i) half[i] = (kind.from[i] + kind.to[i]) / 2;
  ExpectValues(half, "halfway");
  Seconds(0.5f);
  ExpectValues(kind.to, "at the end");
  // Frames past the end must neither overshoot nor put the start back.
  Seconds(0.5f);
  ExpectValues(kind.to, "after the end");
}

// With no length the end value is written inside the call, so nothing is drawn at the old value.
// The callback is held until the next update, which also leaves time to attach it in the chain
// after the tween has been made.
TEST_P(TweenKinds, ZeroDurationShowsTheEndValueBeforeAnyFrame) {
  bool completed = false;
  GetParam().start(stage, 0).OnComplete([&] { completed = true; });
  ExpectValues(GetParam().to, "at once");
  EXPECT_FALSE(completed) << "the callback waits for the tweens' place in the frame";
  Frame(kFrame);
  EXPECT_TRUE(completed);
  ExpectValues(GetParam().to, "after the frame");
}

TEST_P(TweenKinds, CompleteJumpsToTheEnd) {
  // Called before any frame has run, so Complete has to work on a tween that has never been
  // updated.
  GetParam().start(stage, 1).Complete();
  ExpectValues(GetParam().to, "completed");
}

TEST_P(TweenKinds, KillLeavesTheValueWhereItIs) {
  const Tween killed = GetParam().start(stage, 1).SetEase(Ease::Linear);
  Seconds(0.5f);
  killed.Kill();
  // Sampled after the kill and compared again a second later. That is longer than the half second
  // the tween had left, so one that was still running would have reached its end.
  const Values halfway = GetParam().read(stage);
  Seconds(1);
  ExpectValues(halfway, "killed halfway");
}

TEST_P(TweenKinds, DefaultEaseIsOutQuad) {
  const KindCase& kind = GetParam();
  kind.start(stage, 1);
  Seconds(0.5f);
  Values expected;
  // Out-quad progress at half the time is 1 - (1 - 0.5)^2 = 0.75. The LocalMoveX row, from 1 to 5,
  // should therefore be at 1 + 4 * 0.75 = 4.
  for (size_t i = 0; i < expected.size(); ++i) expected[i] = kind.from[i] + (kind.to[i] - kind.from[i]) * 0.75f;
  ExpectValues(expected, "halfway in time, three quarters of the way");
}

// One row per kind: how to start it, how to read it, then its start and end. Rows for a single
// axis repeat the start values of the other axes in their end, which is how the tests notice an
// axis being disturbed. The colour row also changes alpha, from 1 to 0, so that all four channels
// are exercised.
const KindCase kKinds[] = {
    {"Move", [](Stage& s, float d) { return Tweens::Move(*s.child, {22, 4, 0}, d); },
     [](Stage& s) { return Of(s.child->position()); }, {12, 2, 2, 0}, {22, 4, 0, 0}},
    {"MoveX", [](Stage& s, float d) { return Tweens::MoveX(*s.child, 20, d); },
     [](Stage& s) { return Of(s.child->position()); }, {12, 2, 2, 0}, {20, 2, 2, 0}},
    {"MoveY", [](Stage& s, float d) { return Tweens::MoveY(*s.child, -2, d); },
     [](Stage& s) { return Of(s.child->position()); }, {12, 2, 2, 0}, {12, -2, 2, 0}},
    {"MoveZ", [](Stage& s, float d) { return Tweens::MoveZ(*s.child, 6, d); },
     [](Stage& s) { return Of(s.child->position()); }, {12, 2, 2, 0}, {12, 2, 6, 0}},
    {"LocalMove", [](Stage& s, float d) { return Tweens::LocalMove(*s.child, {3, 1, -1}, d); },
     [](Stage& s) { return Of(s.child->localPosition()); }, {1, 1, 1, 0}, {3, 1, -1, 0}},
    {"LocalMoveX", [](Stage& s, float d) { return Tweens::LocalMoveX(*s.child, 5, d); },
     [](Stage& s) { return Of(s.child->localPosition()); }, {1, 1, 1, 0}, {5, 1, 1, 0}},
    {"LocalMoveY", [](Stage& s, float d) { return Tweens::LocalMoveY(*s.child, 3, d); },
     [](Stage& s) { return Of(s.child->localPosition()); }, {1, 1, 1, 0}, {1, 3, 1, 0}},
    {"LocalMoveZ", [](Stage& s, float d) { return Tweens::LocalMoveZ(*s.child, -3, d); },
     [](Stage& s) { return Of(s.child->localPosition()); }, {1, 1, 1, 0}, {1, 1, -3, 0}},
    {"ScaleUniform", [](Stage& s, float d) { return Tweens::Scale(*s.child, 0.0f, d); },
     [](Stage& s) { return Of(s.child->localScale()); }, {1, 1, 1, 0}, {0, 0, 0, 0}},
    {"ScaleVector", [](Stage& s, float d) { return Tweens::Scale(*s.child, Vector3{3, 1, 0.5f}, d); },
     [](Stage& s) { return Of(s.child->localScale()); }, {1, 1, 1, 0}, {3, 1, 0.5f, 0}},
    {"ScaleX", [](Stage& s, float d) { return Tweens::ScaleX(*s.child, 2, d); },
     [](Stage& s) { return Of(s.child->localScale()); }, {1, 1, 1, 0}, {2, 1, 1, 0}},
    {"ScaleY", [](Stage& s, float d) { return Tweens::ScaleY(*s.child, 0.1f, d); },
     [](Stage& s) { return Of(s.child->localScale()); }, {1, 1, 1, 0}, {1, 0.1f, 1, 0}},
    {"ScaleZ", [](Stage& s, float d) { return Tweens::ScaleZ(*s.child, 4, d); },
     [](Stage& s) { return Of(s.child->localScale()); }, {1, 1, 1, 0}, {1, 1, 4, 0}},
    {"MaterialColor",
     [](Stage& s, float d) { return Tweens::Color(*s.renderer, MaterialProperty::kLightPositiveZ, {1, 0.5f, 0.2f, 0}, d); },
     [](Stage& s) { return Of(s.renderer->material().GetColor(MaterialProperty::kLightPositiveZ)); },
     {0, 0, 0, 1}, {1, 0.5f, 0.2f, 0}},
    {"MaterialFloat", [](Stage& s, float d) { return Tweens::Float(*s.renderer, MaterialProperty::kOutline, 6, d); },
     [](Stage& s) { return Of(s.renderer->material().GetFloat(MaterialProperty::kOutline)); }, {1, 0, 0, 0},
     {6, 0, 0, 0}},
    {"FloatField", [](Stage& s, float d) { return Tweens::To(*s.renderer, s.plain, 60, d); },
     [](Stage& s) { return Of(s.plain); }, {2, 0, 0, 0}, {60, 0, 0, 0}},
    {"FloatGetterSetter",
     [](Stage& s, float d) {
       // This form has no owner object, just a getter and a setter. Both capture the stage by
       // reference, so it has to outlive the frames in which the tween calls them.
       return Tweens::To([&s] { return s.plain; }, [&s](float v) { s.plain = v; }, -8, d);
     },
     [](Stage& s) { return Of(s.plain); }, {2, 0, 0, 0}, {-8, 0, 0, 0}},
    {"FloatGetterSetterOwned",
     [](Stage& s, float d) {
       // The same pair of functions with the renderer as first argument, which gives the tween an
       // object it belongs to. The values must come out just as they do without one.
       return Tweens::To(*s.renderer, [&s] { return s.plain; }, [&s](float v) { s.plain = v; }, 4, d);
     },
     [](Stage& s) { return Of(s.plain); }, {2, 0, 0, 0}, {4, 0, 0, 0}},
};

// Each row runs through all five test bodies above, so a new kind of tween is covered by adding a
// row to the table.
INSTANTIATE_TEST_SUITE_P(Kinds, TweenKinds, ::testing::ValuesIn(kKinds),
                         [](const ::testing::TestParamInfo<KindCase>& info) { return info.param.name; });

// A start value given with From is shown at once and the tween runs from it, whatever
// the target held.
struct FromCase {
  std::string name;
  std::function<Tween(Stage&)> start;  // linear, 1 s, its start given
  std::function<Values(Stage&)> read;
  // Where the row reads something SetUp has set, this differs from it, so a start taken from the
  // target instead would fail the first check.
  Values given;
  Values to;
};
void PrintTo(const FromCase& c, std::ostream* out) { *out << c.name; }

class TweenFrom : public TweenTest, public ::testing::WithParamInterface<FromCase> {
 protected:
  Stage stage;
  // There is no parent here, so world and local positions are the same and the parent pointer
  // stays null. Rows in this table must not use it.
  void SetUp() override {
    TweenTest::SetUp();
    stage.child = &Thing({12, 2, 2}, "Child");
    stage.renderer = stage.child->gameObject().AddComponent<MeshRenderer>();
    stage.plain = 2;
  }
  void ExpectValues(const Values& expected, const char* when) {
    const Values actual = GetParam().read(stage);
    for (size_t i = 0; i < actual.size(); ++i) EXPECT_NEAR(actual[i], expected[i], 1e-3f) << when << " [" << i << "]";
  }
};

TEST_P(TweenFrom, ShowsTheGivenStartAtOnceAndRunsFromIt) {
  GetParam().start(stage);
  // From writes the value during the call, before a frame has run. An object popping in from scale
  // zero is thus not seen at full size first.
  ExpectValues(GetParam().given, "at once");
  Seconds(0.5f);
  Values half;
  // For the MoveXFromANumber row this is (10 + 20) / 2 = 15. Starting from the 12 the object held
  // would give 16.
  for (size_t i = 0; i < half.size(); ++i) half[i] = (GetParam().given[i] + GetParam().to[i]) / 2;
  ExpectValues(half, "halfway");
  Seconds(0.5f);
  ExpectValues(GetParam().to, "at the end");
}

// A plain delayed tween leaves the target alone while it waits and reads its start afterwards. A
// given start is shown at once and kept, even though the delay is set after it in the chain.
TEST_P(TweenFrom, GivenStartHoldsThroughTheDelay) {
  GetParam().start(stage).SetDelay(0.5f);
  ExpectValues(GetParam().given, "at once");
  Seconds(0.5f);
  ExpectValues(GetParam().given, "when the delay ends");
  Seconds(1);
  ExpectValues(GetParam().to, "at the end");
}

// The type passed to From follows the property: one number for a single axis, a uniform scale or a
// float, a vector for a position and a colour for a colour. In the single-axis rows the other axes
// keep what SetUp left, such as scale 1 beside a y that starts at 0.5.
const FromCase kFromCases[] = {
    {"PopInFromScaleZero", [](Stage& s) { return Tweens::Scale(*s.child, 1.0f, 1).SetEase(Ease::Linear).From(0.0f); },
     [](Stage& s) { return Of(s.child->localScale()); }, {0, 0, 0, 0}, {1, 1, 1, 0}},
    {"ScaleYFromANumber", [](Stage& s) { return Tweens::ScaleY(*s.child, 2, 1).SetEase(Ease::Linear).From(0.5f); },
     [](Stage& s) { return Of(s.child->localScale()); }, {1, 0.5f, 1, 0}, {1, 2, 1, 0}},
    {"MoveXFromANumber", [](Stage& s) { return Tweens::MoveX(*s.child, 20, 1).SetEase(Ease::Linear).From(10.0f); },
     [](Stage& s) { return Of(s.child->position()); }, {10, 2, 2, 0}, {20, 2, 2, 0}},
    {"MoveFromAVector",
     [](Stage& s) { return Tweens::Move(*s.child, {0, 0, 0}, 1).SetEase(Ease::Linear).From(Vector3{4, 4, 4}); },
     [](Stage& s) { return Of(s.child->position()); }, {4, 4, 4, 0}, {0, 0, 0, 0}},
    {"FloatField", [](Stage& s) { return Tweens::To(*s.renderer, s.plain, 60, 1).SetEase(Ease::Linear).From(10.0f); },
     [](Stage& s) { return Of(s.plain); }, {10, 0, 0, 0}, {60, 0, 0, 0}},
    {"MaterialColor",
     [](Stage& s) {
       return Tweens::Color(*s.renderer, MaterialProperty::kColor, {1, 1, 0, 1}, 1).SetEase(Ease::Linear).From(Color{0, 0, 1, 1});
     },
     [](Stage& s) { return Of(s.renderer->material().GetColor(MaterialProperty::kColor)); }, {0, 0, 1, 1}, {1, 1, 0, 1}},
    {"MaterialFloat",
     [](Stage& s) { return Tweens::Float(*s.renderer, MaterialProperty::kOutline, 1, 1).SetEase(Ease::Linear).From(7.0f); },
     [](Stage& s) { return Of(s.renderer->material().GetFloat(MaterialProperty::kOutline)); }, {7, 0, 0, 0}, {1, 0, 0, 0}},
};

INSTANTIATE_TEST_SUITE_P(Kinds, TweenFrom, ::testing::ValuesIn(kFromCases),
                         [](const ::testing::TestParamInfo<FromCase>& info) { return info.param.name; });

// From 350 to 10 degrees the short way is 20 degrees through zero, so halfway is no rotation at
// all. Blending the angles as plain numbers would pass through 180 instead.
TEST_F(TweenTest, GivenRotationStartTurnsTheShortWayFromIt) {
  Transform& camera = Thing();
  Tweens::Rotate(camera, Vector3{0, 10, 0}, 1).SetEase(Ease::Linear).From(Vector3{0, 350, 0});
  EXPECT_LT(Quaternion::Angle(camera.rotation(), Quaternion::Euler(0, 350, 0)), 0.01f);
  Seconds(0.5f);
  EXPECT_LT(Quaternion::Angle(camera.rotation(), Quaternion::Identity()), 0.05f);
}

// A single number does not fit a colour, so the call is dropped and the tween still runs from the
// black it found. Red at 0.5 halfway confirms it: a start of 0.5 would give 0.75.
TEST_F(TweenTest, StartValueOfTheWrongKindIsIgnored) {
  MeshRenderer& painted = Painted();
  painted.material().SetColor(MaterialProperty::kColor, Color::black());
  Tweens::Color(painted, MaterialProperty::kColor, Color::white(), 1).SetEase(Ease::Linear).From(0.5f);
  EXPECT_EQ(painted.material().GetColor(MaterialProperty::kColor), Color::black());
  Seconds(0.5f);
  EXPECT_NEAR(painted.material().GetColor(MaterialProperty::kColor).r, 0.5f, kNear);
}

// Single-axis tweens drive only their axis: the game keeps control of the others.
TEST_F(TweenTest, SingleAxisTweenLeavesOtherAxesToTheGame) {
  Transform& thing = Thing({0, 0, 0});
  Tweens::MoveZ(thing, 10, 1).SetEase(Ease::Linear);
  Seconds(0.5f);
  // The game moves x and y in mid-flight and passes z back unchanged. A tween that wrote the whole
  // vector would pull x and y back to 0 on the next frame.
  thing.SetPosition({3, 4, thing.position().z});
  Seconds(0.5f);
  ExpectNear(thing.position(), {3, 4, 10});
}

// A material tween paints the renderer's own instance and never the shared material.
TEST_F(TweenTest, MaterialTweenLeavesTheSharedMaterialAlone) {
  // Both renderers share this material, so painting it directly would recolour the second one as
  // well. The checks look at all three views: the first renderer's own copy is red, while the
  // shared material, reached directly and through the second renderer, is still white.
  auto shared = Material::Create();
  shared->SetColor(MaterialProperty::kColor, Color::white());
  MeshRenderer& first = Painted("First");
  MeshRenderer& second = Painted("Second");
  first.SetSharedMaterial(shared);
  second.SetSharedMaterial(shared);
  Tweens::Color(first, MaterialProperty::kColor, Color::red(), 0.5f);
  Seconds(0.5f);
  EXPECT_EQ(first.material().GetColor(MaterialProperty::kColor), Color::red());
  EXPECT_EQ(shared->GetColor(MaterialProperty::kColor), Color::white());
  EXPECT_EQ(second.sharedMaterial().GetColor(MaterialProperty::kColor), Color::white());
}

// A path runs from where the object is through every point at an even speed.
TEST_F(TweenTest, PathVisitsEachPointAtEvenSpeed) {
  Transform& leader = Thing({0, 0, 0});
  // Legs of 2, 2 and 4 units: a quarter of the time per 2 units.
  Tweens::Path(leader, {{2, 0, 0}, {2, 0, 2}, {2, 0, 6}}, 2).SetEase(Ease::Linear);
  // The path is 8 units long and takes 2 s, which is 4 units a second. A quarter second covers 1
  // unit, half of the first leg. Equal time for each leg would put the first point at 0.67 s and
  // not at 0.5 s.
  Seconds(0.25f);
  ExpectNear(leader.position(), {1, 0, 0});
  Seconds(0.25f);
  ExpectNear(leader.position(), {2, 0, 0});
  Seconds(0.5f);
  ExpectNear(leader.position(), {2, 0, 2});
  Seconds(0.5f);
  ExpectNear(leader.position(), {2, 0, 4});
  Seconds(0.5f);
  ExpectNear(leader.position(), {2, 0, 6});
}

// The first two points equal the starting place, which makes two legs of no length. Sharing out
// time by distance must not divide by those zeros: a position that is not a number would fail the
// comparison.
TEST_F(TweenTest, PathWithRepeatedPointsStillArrives) {
  Transform& leader = Thing({1, 0, 0});
  bool arrived = false;
  Tweens::Path(leader, {{1, 0, 0}, {1, 0, 0}, {1, 0, 3}}, 1).OnComplete([&] { arrived = true; });
  // Rounds to 17 frames, one more than the 16 the tween needs, so the end and its callback are
  // both well past.
  Seconds(1.05f);
  ExpectNear(leader.position(), {1, 0, 3});
  EXPECT_TRUE(arrived);
}

// Loose targets are moved without their transform; one that joins a hierarchy mid-flight
// must still move its children, and its world position, from then on.
TEST_F(TweenTest, MoveKeepsItsWorldPathWhenTheTargetJoinsAHierarchyMidFlight) {
  // The mover covers 8 units in a second, so its world x is 8 times the elapsed time whatever
  // hierarchy it is in. The checks at 2, 4, 5, 6 and 8 follow that line while the links change
  // around it.
  Transform& mover = Thing({0, 0, 0}, "Mover");
  Transform& rider = Thing({0, 1, 0}, "Rider");
  Transform& holder = Thing({10, 0, 0}, "Holder");
  holder.SetLocalScale({2, 2, 2});
  Tweens::Move(mover, {8, 0, 0}, 1).SetEase(Ease::Linear);
  Seconds(0.25f);
  ExpectNear(mover.position(), {2, 0, 0});
  rider.SetParent(&mover, false);  // one unit above it
  Seconds(0.25f);
  ExpectNear(mover.position(), {4, 0, 0});
  ExpectNear(rider.position(), {4, 1, 0}, 1e-3f);
  Seconds(0.125f);
  ExpectNear(rider.position(), {5, 1, 0}, 1e-3f);  // its cached pose must not go stale
  // The holder sits at x 10 with scale 2, so the same world path now needs different local values:
  // world x 6 is local -2. The rider staying one unit above, and not two, shows that the mover's
  // world scale was kept when it joined.
  mover.SetParent(&holder);
  Seconds(0.125f);
  ExpectNear(mover.position(), {6, 0, 0});
  ExpectNear(rider.position(), {6, 1, 0}, 1e-3f);
  // Both links are undone before the last quarter second, so the tween must also carry on properly
  // once its target is loose again.
  rider.SetParent(nullptr);
  mover.SetParent(nullptr);
  Seconds(0.25f);
  ExpectNear(mover.position(), {8, 0, 0});
}

}  // namespace
}  // namespace engine
