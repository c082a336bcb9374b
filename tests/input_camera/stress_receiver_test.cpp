#include "input_camera/stress_receiver.h"

#include <cmath>

#include "../match/match_fixture.h"
#include "platform/scene/transform.h"

namespace game {
namespace {

constexpr double kShakeFrame = 1.0 / 60;
const engine::Vector3 kRestPosition{1, 2, 3};
const engine::Vector3 kRestAngles{30, 10, 0};

// The match hub and a camera object with the shake on it, resting at a known local pose.
class StressReceiverTest : public MatchTest {
 protected:
  void SetUp() override {
    MatchTest::SetUp();
    BuildMatch();
    engine::GameObject& camera = world().CreateObject("Main Camera");
    camera.transform().SetLocalPosition(kRestPosition);
    camera.transform().SetLocalEulerAngles(kRestAngles);
    shake_ = camera.AddComponent<StressReceiver>();
    Frame(kShakeFrame);
  }

  // Past the interval that guards against a shake at the very start.
  void WaitPastInterval() { Frames(static_cast<int>(shake_->stressTimeInterval / kShakeFrame) + 2, kShakeFrame); }
  void Bump() { Match().StressEvent().Invoke(); }
  float OffsetFromRest() const {
    return engine::Vector3::Distance(shake_->transform().localPosition(), kRestPosition);
  }
  float AngleFromRest() const {
    return engine::Quaternion::Angle(shake_->transform().localRotation(), engine::Quaternion::Euler(kRestAngles));
  }

  StressReceiver* shake_ = nullptr;
};

TEST_F(StressReceiverTest, StandardShakeLastsAQuarterSecondThenTheCameraIsBackAtRest) {
  WaitPastInterval();
  Bump();
  EXPECT_FLOAT_EQ(shake_->trauma(), StressReceiver::kStandardStress);
  EXPECT_EQ(Traced("camera_shake").size(), 1u);

  float largestOffset = 0;
  int shakingFrames = 0;
  while (shake_->trauma() > 0 && shakingFrames < 100) {
    Frame(kShakeFrame);
    ++shakingFrames;
    largestOffset = std::max(largestOffset, OffsetFromRest());
    // Never beyond the full-shake extent scaled by the trauma it started from.
    EXPECT_LE(OffsetFromRest(), StressReceiver::kStandardStress * shake_->MaximumTranslationShake.magnitude() + 1e-4f);
  }
  // A quarter of a second, give or take the frame in which the trauma crosses zero.
  EXPECT_NEAR(shakingFrames, StressReceiver::kStandardStress / kShakeFrame, 1.0);
  EXPECT_GT(largestOffset, 0.0f);

  Frame(kShakeFrame);  // the frame after the trauma ran out takes the offsets back
  EXPECT_LT(OffsetFromRest(), 1e-4f);
  EXPECT_LT(AngleFromRest(), 1e-2f);
  Frames(5, kShakeFrame);
  EXPECT_LT(OffsetFromRest(), 1e-4f);
}

TEST_F(StressReceiverTest, ABumpWithinTheIntervalOfTheLastAcceptedOneIsIgnored) {
  struct Case {
    int gapFrames;
    bool accepted;
  };
  const Case cases[] = {{30, false}, {54, false}, {66, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.gapFrames);
    WaitPastInterval();
    WaitPastInterval();  // any earlier shake has died away
    Bump();
    ASSERT_FLOAT_EQ(shake_->trauma(), StressReceiver::kStandardStress);
    const double acceptedAt = shake_->lastStressTime;
    Frames(c.gapFrames, kShakeFrame);
    const float before = shake_->trauma();
    Bump();
    EXPECT_EQ(shake_->trauma() > before, c.accepted);
    EXPECT_EQ(shake_->lastStressTime != acceptedAt, c.accepted);
  }
}

TEST_F(StressReceiverTest, StressAddsUpToFullTraumaAndNoFurther) {
  shake_->InduceStress(0.75f);
  shake_->InduceStress(0.75f);
  EXPECT_FLOAT_EQ(shake_->trauma(), 1.0f);
  shake_->InduceStress(-3);
  EXPECT_FLOAT_EQ(shake_->trauma(), 0.0f);
}

TEST_F(StressReceiverTest, ShakeDecaysByOnePerSecondOfGameTime) {
  shake_->InduceStress(1);
  Frames(30, kShakeFrame);
  EXPECT_NEAR(shake_->trauma(), 0.5f, 1e-4f);
  engine::Time::SetTimeScale(0);
  Frames(30, kShakeFrame);
  EXPECT_NEAR(shake_->trauma(), 0.5f, 1e-4f);
}

}  // namespace
}  // namespace game
