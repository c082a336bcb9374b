// Sequences: tweens and callbacks on one timeline, in timeline order, with one
// completion callback for the whole.
#include <cmath>
#include <sstream>
#include <ostream>
#include <string>
#include <vector>

#include "tween/tween_fixture.h"

namespace engine {
namespace {

// Checks how tweens and callbacks share one timeline: where each part lands, when its callback
// fires, and what pausing, killing or completing the whole does to the parts. A test lays out a
// sequence with chained calls, advances frames with Seconds, then compares object values and the
// log, which At fills with entries such as "out@1". The layout has to be finished before the first
// frame runs, because a sequence that has begun playing ignores additions. One parameterised test
// drives the same timeline through Complete and through a single ten-second frame and expects the
// same callback order.
class SequenceTest : public TweenTest {
 protected:
  // Logs the line with the game time it happened at.
  auto At(std::string line) {
    // The time is read when the callback runs, not when At is called, so the entry tells when the
    // part ended. The lambda keeps its own copy of the line but points at the fixture for the log.
    return [this, line = std::move(line)] {
      std::ostringstream out;
      out << line << "@" << Time::time();
      log.push_back(out.str());
    };
  }
  using Lines = std::vector<std::string>;
};

TEST_F(SequenceTest, AppendIntervalJoinInsertAndCallbacksKeepTheirTimes) {
  Transform& coin = Thing();
  // The layout is: first move 0 to 1, gap 1 to 1.5, second move 1.5 to 2.5, and the scale joined
  // to the second move's start, 1.5 to 2. InsertCallback takes an absolute time and leaves the end
  // at 2.5, where AppendCallback then lands.
  const Sequence sequence = Tweens::NewSequence()
                                .Append(Tweens::MoveX(coin, 2, 1).SetEase(Ease::Linear).OnComplete(At("out")))
                                .AppendInterval(0.5f)
                                .Append(Tweens::MoveX(coin, 0, 1).SetEase(Ease::Linear).OnComplete(At("back")))
                                .Join(Tweens::ScaleY(coin, 2, 0.5f).SetEase(Ease::Linear).OnComplete(At("tall")))
                                .InsertCallback(0.25f, At("quarter"))
                                .AppendCallback(At("last"))
                                .OnComplete(At("done"));
  EXPECT_FLOAT_EQ(sequence.duration(), 2.5f);
  EXPECT_EQ(coin.position().x, 0) << "nothing moves before the first frame";

  Seconds(0.5f);
  EXPECT_NEAR(coin.position().x, 1, kNear);
  // 1.25 s lies inside the gap, after the first move and before the second move and the scale
  // begin.
  Seconds(0.75f);
  EXPECT_NEAR(coin.position().x, 2, kNear) << "holds during the interval";
  EXPECT_NEAR(coin.localScale().y, 1, kNear) << "the joined tween waits for its place";
  // At 1.75 s the second move is a quarter through, 2 - 2 * 0.25 = 1.5, and the half-second scale
  // is halfway from 1 to 2.
  Seconds(0.5f);
  EXPECT_NEAR(coin.position().x, 1.5f, kNear) << "the second move started from where the first ended";
  EXPECT_NEAR(coin.localScale().y, 1.5f, kNear);
  Seconds(0.75f);
  EXPECT_NEAR(coin.position().x, 0, kNear);
  // Three entries share 2.5 s, and their order matters: the tween's own callback, then the
  // callback appended after it, then the sequence's.
  EXPECT_EQ(log, (Lines{"quarter@0.25", "out@1", "tall@2", "back@2.5", "last@2.5", "done@2.5"}));
  EXPECT_FALSE(sequence.IsActive());
  EXPECT_EQ(ActiveTweenCount(), 0u);
}

TEST_F(SequenceTest, InsertPlacesATweenAtAnAbsoluteTime) {
  Transform& a = Thing({}, "A");
  Transform& b = Thing({}, "B");
  // The appended move covers 0 to 2 and the inserted one 1.5 to 1.75. The insert ends earlier, so
  // the sequence still finishes at 2.
  Tweens::NewSequence()
      .Append(Tweens::MoveX(a, 4, 2).SetEase(Ease::Linear))
      .Insert(1.5f, Tweens::MoveX(b, 1, 0.25f).SetEase(Ease::Linear).OnComplete(At("b")))
      .OnComplete(At("done"));
  Seconds(1.5f);
  EXPECT_EQ(b.position().x, 0);
  Seconds(0.25f);
  EXPECT_NEAR(b.position().x, 1, kNear);
  Seconds(0.25f);
  EXPECT_EQ(log, (Lines{"b@1.75", "done@2"}));
}

TEST_F(SequenceTest, DelayedSequenceReadsItsFirstStartAfterTheDelay) {
  Transform& camera = Thing();
  // The wait ends at 0.5 s, after the camera was put at 6, so at 1 s it is halfway from 6 to 10,
  // which is 8. A start read at creation would give 5.
  Tweens::NewSequence().Append(Tweens::MoveX(camera, 10, 1).SetEase(Ease::Linear)).SetDelay(0.5f).OnComplete(At("done"));
  Seconds(0.25f);
  camera.SetPosition({6, 0, 0});
  Seconds(0.75f);
  EXPECT_NEAR(camera.position().x, 8, kNear);
  Seconds(0.5f);
  EXPECT_EQ(log, (Lines{"done@1.5"}));
}

// However the time arrives (all at once, or in one long frame), callbacks fire in
// timeline order and the whole sequence's callback comes last.
struct LongStepCase {
  std::string name;
  // True finishes the timeline through Complete, false through one frame longer than its 2.5 s.
  bool completeAtOnce;
};
// GoogleTest finds this by argument-dependent lookup and prints the case name instead of raw
// bytes.
void PrintTo(const LongStepCase& c, std::ostream* out) { *out << c.name; }

class SequenceLongStep : public SequenceTest, public ::testing::WithParamInterface<LongStepCase> {};

TEST_P(SequenceLongStep, CallbacksFireInTimelineOrder) {
  Transform& a = Thing();
  std::vector<std::string> order;
  const auto note = [&order](const char* what) { return [&order, what] { order.emplace_back(what); }; };
  // Parts are added out of time order on purpose: the callback at 1 comes before the one at 0.5.
  // Append starts at the current end, 2, so the follow-up covers 2 to 2.5.
  const Sequence sequence = Tweens::NewSequence()
                                .Insert(0, Tweens::MoveX(a, 5, 2).OnComplete(note("long tween ends")))
                                .InsertCallback(1, note("callback at 1"))
                                .Append(Tweens::MoveY(a, 3, 0.5f).OnComplete(note("follow-up ends")))
                                .InsertCallback(0.5f, note("callback at 0.5"))
                                .OnComplete(note("sequence done"))
                                .SetUpdate(UpdateClock::Real);
  if (GetParam().completeAtOnce)
    sequence.Complete();
  else
    Frame(10);
  EXPECT_EQ(order, (Lines{"callback at 0.5", "callback at 1", "long tween ends", "follow-up ends", "sequence done"}));
  ExpectNear(a.position(), {5, 3, 0});
}

INSTANTIATE_TEST_SUITE_P(Ways, SequenceLongStep,
                         ::testing::Values(LongStepCase{"Complete", true}, LongStepCase{"OneLongFrame", false}),
                         [](const ::testing::TestParamInfo<LongStepCase>& info) { return info.param.name; });

TEST_F(SequenceTest, KilledSequenceStopsEveryPartWithoutCallbacks) {
  Transform& a = Thing();
  const Sequence sequence = Tweens::NewSequence()
                                .Append(Tweens::MoveX(a, 4, 1).SetEase(Ease::Linear).OnComplete(At("move")))
                                .AppendCallback(At("callback"))
                                .OnComplete(At("done"));
  // Half of the linear second brings x to 2, where the kill must leave it.
  Seconds(0.5f);
  sequence.Kill();
  Seconds(1);
  EXPECT_NEAR(a.position().x, 2, kNear);
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(ActiveTweenCount(), 0u);
}

// Both an axis move and a whole-vector one, which a frame otherwise writes on a fast path.
TEST_F(SequenceTest, PausedSequencePausesItsParts) {
  Transform& a = Thing();
  Transform& b = Thing();
  // The part's handle is kept so the test can ask it directly whether pausing the sequence reached
  // it.
  const Tween move = Tweens::MoveX(a, 4, 1).SetEase(Ease::Linear);
  const Sequence sequence =
      Tweens::NewSequence().Append(move).Join(Tweens::Move(b, {4, 0, 0}, 1).SetEase(Ease::Linear));
  Seconds(0.25f);
  sequence.Pause();
  EXPECT_FALSE(move.IsPlaying());
  Seconds(1);
  EXPECT_NEAR(a.position().x, 1, kNear);
  EXPECT_NEAR(b.position().x, 1, kNear);
  sequence.Play();
  Seconds(0.75f);
  EXPECT_NEAR(a.position().x, 4, kNear);
  EXPECT_NEAR(b.position().x, 4, kNear);
}

// A timeline is laid out before it plays: late additions would make values jump.
TEST_F(SequenceTest, AdditionsAfterItBeganPlayingAreIgnored) {
  Transform& a = Thing();
  const Sequence sequence = Tweens::NewSequence().Append(Tweens::MoveX(a, 4, 1)).OnComplete(At("done"));
  Seconds(0.25f);
  // If accepted, these would stretch the timeline from 1 s to 7 s and fire "late" at 6.
  sequence.AppendInterval(5).AppendCallback(At("late")).Append(Tweens::MoveY(a, 9, 1));
  EXPECT_FLOAT_EQ(sequence.duration(), 1);
  Seconds(1);
  EXPECT_EQ(log, (Lines{"done@1"}));
}

TEST_F(SequenceTest, TweenAlreadyPlayingOnItsOwnIsNotAdopted) {
  Transform& a = Thing();
  const Tween running = Tweens::MoveX(a, 4, 1).SetEase(Ease::Linear);
  // These frames make the tween one that is already playing, which the sequence must then refuse:
  // its duration stays 0.
  Seconds(0.25f);
  const Sequence sequence = Tweens::NewSequence().Append(running);
  EXPECT_FLOAT_EQ(sequence.duration(), 0);
  Seconds(0.25f);
  EXPECT_NEAR(a.position().x, 2, kNear) << "it goes on playing by itself";
}

TEST_F(SequenceTest, NestedSequencePlaysInItsPlace) {
  Transform& a = Thing();
  // The inner callback sits at the inner end, 0.5. Placed at 0.5 in the outer timeline, it fires
  // at 1, ahead of the outer callback at the same time.
  const Sequence inner = Tweens::NewSequence()
                             .Append(Tweens::MoveX(a, 1, 0.5f).SetEase(Ease::Linear))
                             .AppendCallback(At("inner"));
  Tweens::NewSequence().AppendInterval(0.5f).Append(inner).AppendCallback(At("outer"));
  Seconds(0.75f);
  EXPECT_NEAR(a.position().x, 0.5f, kNear);
  Seconds(0.25f);
  EXPECT_EQ(log, (Lines{"inner@1", "outer@1"}));
}

// A tween made with no duration and then put in a sequence waits for its place rather
// than showing its end value at once.
TEST_F(SequenceTest, ZeroDurationTweenWaitsForItsPlaceInTheSequence) {
  Transform& a = Thing();
  Tweens::NewSequence().AppendInterval(0.5f).Append(Tweens::Scale(a, 0.0f, 0));
  EXPECT_EQ(a.localScale(), Vector3::one());
  // Seven frames end one short of the tween's place at 0.5 s; the eighth reaches it.
  Seconds(0.4375f);
  EXPECT_EQ(a.localScale(), Vector3::one());
  Frame(kFrame);
  EXPECT_EQ(a.localScale(), Vector3::zero());
}

}  // namespace
}  // namespace engine
