/*
 * Checks clips parsed from JSON, from the values sampled on their curves to the messages for
 * refused input. The sampling and local time cases share one small clip built by Clip, and the
 * refusal cases each bring their own JSON. Parameterised suites hold the case tables, so a new
 * case is a new row.
 */
#include <gtest/gtest.h>

#include "platform/base/json/json.h"
#include <string>

#include "platform/animation/animation_clip.h"

using namespace engine;

namespace {

// One position curve 0 -> 10 on x over keys at 0, 1 and 2 s (x: 0, 10, 4).
std::shared_ptr<AnimationClip> Clip(bool loop, float length = 2) {
  // Filled by the parser on failure and shown by the expectation, so a broken clip explains itself
  // before a test goes on to use it.
  std::string error;
  // The text is pasted together so loop and length can vary while the keys stay put. The default
  // length of 2 ends exactly on the last key.
  auto clip = AnimationClip::FromJson(engine::Json::parse(R"({"loop": )" + std::string(loop ? "true" : "false") +
                                                            R"(, "length": )" + std::to_string(length) + R"(,
      "curves": [{"path": "Arm", "property": "position",
                  "keys": [[0, [0, 0, 0]], [1, [10, 0, 0]], [2, [4, 0, 0]]]}]})"),
                                      "clip", "clip.json", error);
  EXPECT_TRUE(clip) << error;
  return clip;
}

struct SampleCase {
  const char* name;
  float time;
  float x;
};

class CurveSampling : public ::testing::TestWithParam<SampleCase> {};

// Between keys the value follows a straight line: at 1.5 s, half way from 10 to 4, x is 10 + (4 -
// 10) * 0.5 = 7. Outside the keys the nearest one holds, so -1 s gives 0 and 5 s gives 4.
TEST_P(CurveSampling, KeysHoldExactlyAndSpansInterpolateLinearly) {
  auto clip = Clip(false);
  EXPECT_NEAR(clip->curves[0].SampleVector(GetParam().time).x, GetParam().x, 1e-4f);
}

// The last argument turns each row's name into the test's name, so names must be unique and free
// of spaces.
INSTANTIATE_TEST_SUITE_P(AnimationClip, CurveSampling,
                         ::testing::Values(SampleCase{"BeforeFirstKeyHoldsIt", -1, 0}, SampleCase{"FirstKey", 0, 0},
                                           SampleCase{"QuarterIntoFirstSpan", 0.25f, 2.5f},
                                           SampleCase{"MiddleKey", 1, 10}, SampleCase{"HalfIntoSecondSpan", 1.5f, 7},
                                           SampleCase{"LastKey", 2, 4}, SampleCase{"AfterLastKeyHoldsIt", 5, 4}),
                         [](const auto& info) { return std::string(info.param.name); });

struct LocalTimeCase {
  const char* name;
  bool loop;
  float playing;
  float local;
};

class ClipLocalTime : public ::testing::TestWithParam<LocalTimeCase> {};

// With a length of 2, looping takes whole lengths off: 20.75 - 10 * 2 = 0.75, and -0.5 counts back
// from the end to 1.5. Without looping, 7 stops at 2 and -3 at 0.
TEST_P(ClipLocalTime, LoopingWrapsAndOneShotClampsToTheEnds) {
  auto clip = Clip(GetParam().loop);
  EXPECT_NEAR(clip->LocalTime(GetParam().playing), GetParam().local, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(AnimationClip, ClipLocalTime,
                         ::testing::Values(LocalTimeCase{"LoopInside", true, 0.5f, 0.5f},
                                           LocalTimeCase{"LoopWrapsOnce", true, 2.5f, 0.5f},
                                           LocalTimeCase{"LoopWrapsManyTimes", true, 20.75f, 0.75f},
                                           LocalTimeCase{"LoopNegativeWrapsFromTheEnd", true, -0.5f, 1.5f},
                                           LocalTimeCase{"OnceInside", false, 1.25f, 1.25f},
                                           LocalTimeCase{"OnceHoldsTheEnd", false, 7, 2},
                                           LocalTimeCase{"OnceHoldsTheStart", false, -3, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(AnimationClip, RotationKeysTurnTheShortWayBetweenEulerKeys) {
  std::string error;
  auto clip = AnimationClip::FromJson(
      engine::Json::parse(R"({"length": 1, "curves": [{"path": "", "property": "rotation",
                                "keys": [[0, [0, 170, 0]], [1, [0, -170, 0]]]}]})"),
      "turn", "turn.json", error);
  ASSERT_TRUE(clip) << error;
  // Half way from 170 to -170 the short way is 180, not 0.
  Vector3 forward = clip->curves[0].SampleRotation(0.5f) * Vector3::forward();
  // A yaw of 180 turns forward to z -1; averaging the two angles as plain numbers would give a yaw
  // of 0 and z +1.
  EXPECT_NEAR(forward.z, -1, 1e-3f);
}

// `where` is the piece of the message that must point at the fault, usually the path to the field.
struct BadClipCase {
  const char* name;
  const char* json;
  const char* where;
};

class BadClip : public ::testing::TestWithParam<BadClipCase> {};

TEST_P(BadClip, IsRefusedWithTheFileAndPlaceInTheMessage) {
  std::string error;
  auto clip = AnimationClip::FromJson(engine::Json::parse(GetParam().json), "bad", "anims/bad.json", error);
  // A refusal needs all three: no clip, the file's name in the message, and the place inside the
  // file.
  EXPECT_EQ(clip, nullptr);
  EXPECT_NE(error.find("anims/bad.json"), std::string::npos) << error;
  EXPECT_NE(error.find(GetParam().where), std::string::npos) << error;
}

// Indexes in the expected paths count from 0. With keys at 1 and then 0.5, the blame falls on the
// later one, keys[1]. A vector with too few numbers is reported by its key, and the misspelled
// field name is deliberate.
INSTANTIATE_TEST_SUITE_P(
    AnimationClip, BadClip,
    ::testing::Values(
        BadClipCase{"NotAnObject", "[1, 2]", "expected an object of fields"},
        BadClipCase{"PathNotAName",
                    R"({"curves": [{"path": 3, "property": "scale", "keys": [[0, [1, 1, 1]]]}]})",
                    "curves[0].path: expected a string, got 3"},
        BadClipCase{"MisspelledField", R"({"lenght": 1, "curves": []})", "lenght: unknown field"},
        BadClipCase{"NoCurves", R"({"length": 1})", "curves"},
        BadClipCase{"ZeroLength", R"({"length": 0, "curves": []})", "length"},
        BadClipCase{"LoopNotBool", R"({"loop": 1, "curves": []})", "loop"},
        BadClipCase{"UnknownProperty", R"({"curves": [{"property": "colour", "keys": [[0, [1, 1, 1]]]}]})",
                    "curves[0].property"},
        BadClipCase{"NoKeys", R"({"curves": [{"property": "scale", "keys": []}]})", "curves[0].keys"},
        BadClipCase{"ShortVector", R"({"curves": [{"property": "scale", "keys": [[0, [1, 1]]]}]})",
                    "curves[0].keys[0]"},
        BadClipCase{"KeysOutOfOrder",
                    R"({"curves": [{"property": "scale", "keys": [[1, [1, 1, 1]], [0.5, [2, 2, 2]]]}]})",
                    "curves[0].keys[1]"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
