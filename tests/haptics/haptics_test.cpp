/*
 * Checks that a haptic request reaches the motor only while haptics are enabled, yet leaves a
 * trace line either way. The fixture swaps in a fake motor and a trace sink that fill two vectors;
 * the tests make requests and compare what the vectors hold. The flag, the motor and the sink are
 * set through static functions and outlive a test, so TearDown puts them back.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/base/json/json.h"

#include "platform/base/trace.h"
#include "platform/haptics/haptics.h"

namespace {

using engine::Haptics;
using engine::HapticType;

struct HapticCase {
  const char* name;
  void (*request)();
  HapticType type;
  bool enabled;
};

const HapticCase kCases[] = {
    {"LightWhenOn", &Haptics::Light, HapticType::Light, true},
    {"SuccessWhenOn", &Haptics::Success, HapticType::Success, true},
    {"FailureWhenOn", &Haptics::Failure, HapticType::Failure, true},
    {"MediumWhenOn", &Haptics::Medium, HapticType::Medium, true},
    {"LightDroppedWhenOff", &Haptics::Light, HapticType::Light, false},
    {"SuccessDroppedWhenOff", &Haptics::Success, HapticType::Success, false},
    {"FailureDroppedWhenOff", &Haptics::Failure, HapticType::Failure, false},
    {"MediumDroppedWhenOff", &Haptics::Medium, HapticType::Medium, false},
};

class HapticsTest : public testing::Test {
 protected:
  void SetUp() override {
    // The lambda keeps `this`, so TearDown must take it out before the fixture is destroyed.
    Haptics::SetMotorForTests([this](HapticType type) { felt_.push_back(type); });
    engine::Trace::CaptureForTests(&trace_);
  }
  void TearDown() override {
    engine::Trace::CaptureForTests(nullptr);
    Haptics::SetMotorForTests(nullptr);
    // A case may leave the flag off, and FlagIsConsultedAtEachRequest makes its first request
    // without setting it.
    Haptics::SetEnabled(true);
  }
  std::vector<HapticType> felt_;
  std::vector<engine::Json> trace_;
};

class HapticGate : public HapticsTest, public testing::WithParamInterface<HapticCase> {};

TEST_P(HapticGate, FlagDecidesAndEveryRequestIsTraced) {
  const HapticCase& c = GetParam();
  Haptics::SetEnabled(c.enabled);
  c.request();
  if (c.enabled) {
    ASSERT_EQ(felt_.size(), 1u);
    EXPECT_EQ(felt_[0], c.type);
  } else {
    EXPECT_TRUE(felt_.empty());
  }
  // A dropped request is traced too. The size is asserted first because reading trace_[0] of an
  // empty vector is undefined.
  ASSERT_EQ(trace_.size(), 1u);
  EXPECT_EQ(trace_[0]["kind"], "haptic");
  EXPECT_EQ(trace_[0]["type"], std::string(engine::HapticTypeName(c.type)));
  EXPECT_EQ(trace_[0]["dropped"], !c.enabled);
}

INSTANTIATE_TEST_SUITE_P(Requests, HapticGate, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<HapticCase>& info) { return std::string(info.param.name); });

TEST_F(HapticsTest, FlagIsConsultedAtEachRequest) {
  Haptics::Light();
  Haptics::SetEnabled(false);
  Haptics::Light();
  Haptics::Success();
  Haptics::SetEnabled(true);
  Haptics::Failure();
  // The two requests made while off are lost, not held back for when the flag returns: four
  // traced, two felt.
  EXPECT_EQ(felt_, (std::vector<HapticType>{HapticType::Light, HapticType::Failure}));
  EXPECT_EQ(trace_.size(), 4u);
}

TEST_F(HapticsTest, NamesAreStable) {
  EXPECT_EQ(engine::HapticTypeName(HapticType::Light), "light");
  EXPECT_EQ(engine::HapticTypeName(HapticType::Success), "success");
  EXPECT_EQ(engine::HapticTypeName(HapticType::Failure), "failure");
  EXPECT_EQ(engine::HapticTypeName(HapticType::Medium), "medium");
}

}  // namespace
