/*
 * Checks the arithmetic that turns a stick's pixel offset into axis values between -1 and 1.
 * JoystickAxes is called directly with an offset, a radius and settings, so no scene or frames are
 * involved. One table covers scaling, cutting to length one, dead zone, snapping and single-axis
 * sticks, and a separate test covers a radius that cannot be divided by.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/ui/dynamic_joystick.h"

namespace {

using engine::AxisOptions;
using engine::JoystickAxes;
using engine::JoystickSettings;
using engine::Vector2;

constexpr float kAxesRadius = 100;
constexpr float kAxesTolerance = 1e-4f;

struct AxesCase {
  const char* name;
  Vector2 offset;  // pixels from the stick's centre, y up
  JoystickSettings settings;
  Vector2 expected;
};

// The braces follow the field order of JoystickSettings: dead zone, axis options, snap x, snap y.
JoystickSettings DeadZone(float zone) { return {zone, AxisOptions::Both, false, false}; }
JoystickSettings Snap(bool x, bool y, AxisOptions options = AxisOptions::Both) { return {0, options, x, y}; }
JoystickSettings Only(AxisOptions options) { return {0, options, false, false}; }

// The offset {300, 400} is 500 long and is cut to {0.6, 0.8}, keeping its direction. The dead zone
// goes by length: {8, 5} is about 9.4 pixels, under 10, while 15 pixels read 0.15 and are not
// rescaled. Unused axes are dropped first, so {90, 5} on a vertical stick counts as 0.05 and reads
// zero, and {-30, 90} on a horizontal one still snaps to -1.
const AxesCase kAxesCases[] = {
    {"AtRestReadsZero", {0, 0}, {}, {0, 0}},
    {"HalfwayRight", {50, 0}, {}, {0.5f, 0}},
    {"HalfwayDown", {0, -50}, {}, {0, -0.5f}},
    {"InsideDeadZoneReadsZero", {8, 5}, DeadZone(0.1f), {0, 0}},
    {"JustPastDeadZoneKeepsItsSize", {15, 0}, DeadZone(0.1f), {0.15f, 0}},
    {"OnTheEdge", {0, 100}, {}, {0, 1}},
    {"BeyondRadiusIsCutToLengthOne", {300, 400}, {}, {0.6f, 0.8f}},
    {"BeyondRadiusLeftDown", {-250, 0}, {}, {-1, 0}},
    {"SnapDiagonalToBothAxes", {60, 60}, Snap(true, true), {1, 1}},
    {"SnapNearHorizontalDropsVertical", {90, 20}, Snap(true, true), {1, 0}},
    {"SnapNearVerticalDropsHorizontal", {-20, -90}, Snap(true, true), {0, -1}},
    {"SnapOnlyXLeavesYAnalogue", {30, 80}, Snap(true, false), {0, 0.8f}},
    {"SnapOnlyYLeavesXAnalogue", {40, 40}, Snap(false, true), {0.4f, 1}},
    {"SnapHorizontalOnlyStick", {-30, 90}, Snap(true, false, AxisOptions::Horizontal), {-1, 0}},
    {"HorizontalOnlyIgnoresVertical", {50, 50}, Only(AxisOptions::Horizontal), {0.5f, 0}},
    {"VerticalOnlyIgnoresHorizontal", {50, -50}, Only(AxisOptions::Vertical), {0, -0.5f}},
    {"DeadZoneMeasuredOnTheKeptAxis", {90, 5}, {0.1f, AxisOptions::Vertical, false, false}, {0, 0}},
};

class JoystickAxesTable : public testing::TestWithParam<AxesCase> {};

// Every row uses the radius of 100, so an offset in pixels is a percentage of full deflection.
TEST_P(JoystickAxesTable, ReadsExpectedAxes) {
  const AxesCase& c = GetParam();
  const Vector2 axes = JoystickAxes(c.offset, kAxesRadius, c.settings);
  EXPECT_NEAR(axes.x, c.expected.x, kAxesTolerance);
  EXPECT_NEAR(axes.y, c.expected.y, kAxesTolerance);
}

INSTANTIATE_TEST_SUITE_P(Cases, JoystickAxesTable, testing::ValuesIn(kAxesCases),
                         [](const testing::TestParamInfo<AxesCase>& info) { return std::string(info.param.name); });

TEST(JoystickAxes, StickWithoutSizeReadsZero) {
  // Dividing by a zero radius would give no usable number, and a negative one would turn the
  // direction round; both must read as rest.
  EXPECT_EQ(JoystickAxes({50, 50}, 0, {}), (Vector2{0, 0}));
  EXPECT_EQ(JoystickAxes({50, 50}, -5, {}), (Vector2{0, 0}));
}

}  // namespace
