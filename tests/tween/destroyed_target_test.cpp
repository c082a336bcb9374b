// A tween whose target goes away stops at once and silently: no callback, no write to
// the freed object (the address sanitizer build checks the latter), no slot left behind.
#include <functional>
#include <ostream>
#include <string>

#include "platform/render/material.h"
#include "platform/scene/component.h"
#include "platform/scene/world.h"
#include "tween/tween_fixture.h"

namespace engine {
namespace {

// A designer-facing number on a component, tweened through a reference to the field.
class Gauge : public Component {
 public:
  float value = 0;
};

struct Victim {
  Transform* transform = nullptr;
  MeshRenderer* renderer = nullptr;
  Gauge* gauge = nullptr;
};

struct TargetCase {
  std::string name;
  std::function<Tween(Victim&, Transform& bystander)> start;  // 1 s
};
void PrintTo(const TargetCase& c, std::ostream* out) { *out << c.name; }

class DestroyedTarget : public TweenTest, public ::testing::WithParamInterface<TargetCase> {
 protected:
  Victim victim;
  Transform* bystander = nullptr;

  void SetUp() override {
    TweenTest::SetUp();
    victim.transform = &Thing({1, 2, 3}, "Victim");
    victim.renderer = victim.transform->gameObject().AddComponent<MeshRenderer>();
    victim.gauge = victim.transform->gameObject().AddComponent<Gauge>();
    bystander = &Thing({}, "Bystander");
  }
};

TEST_P(DestroyedTarget, DestroyedMidTweenStopsWithoutCallback) {
  GetParam().start(victim, *bystander).OnComplete(Note("callback"));
  const Tween watch = Tweens::MoveX(*bystander, 5, 2);  // an unrelated tween goes on
  Seconds(0.25f);
  world().Destroy(victim.transform->gameObject());
  Seconds(2);
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(ActiveTweenCount(), 0u);
  EXPECT_NEAR(bystander->position().x, 5, kNear);
  EXPECT_FALSE(watch.IsActive());
}

TEST_P(DestroyedTarget, DestroyedDuringTheDelayNeverStarts) {
  const Tween tween = GetParam().start(victim, *bystander).SetDelay(1).OnComplete(Note("callback"));
  Seconds(0.25f);
  world().DestroyImmediate(victim.transform->gameObject());
  EXPECT_FALSE(tween.IsActive()) << "reads as over at once, before the next update";
  EXPECT_FALSE(tween.IsPlaying());
  Seconds(2);
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(ActiveTweenCount(), 0u);
}

TEST_P(DestroyedTarget, DestroyedWhilePausedLetsGoOfItsSlot) {
  const Tween tween = GetParam().start(victim, *bystander).OnComplete(Note("callback"));
  Seconds(0.25f);
  tween.Pause();
  world().DestroyImmediate(victim.transform->gameObject());
  Seconds(0.25f);
  EXPECT_EQ(ActiveTweenCount(), 0u);
  tween.Play();
  tween.Complete();
  EXPECT_TRUE(log.empty());
}

TEST_P(DestroyedTarget, CompletingAfterTheTargetIsGoneDoesNothing) {
  const Tween tween = GetParam().start(victim, *bystander).OnComplete(Note("callback"));
  Seconds(0.25f);
  world().DestroyImmediate(victim.transform->gameObject());
  tween.Complete();
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(ActiveTweenCount(), 0u);
}

const TargetCase kTargets[] = {
    {"Move", [](Victim& v, Transform&) { return Tweens::Move(*v.transform, {5, 5, 5}, 1); }},
    {"LocalMoveZ", [](Victim& v, Transform&) { return Tweens::LocalMoveZ(*v.transform, 5, 1); }},
    {"Jump", [](Victim& v, Transform&) { return Tweens::Jump(*v.transform, {0, 0, 4}, 1, 2, 1); }},
    {"Path", [](Victim& v, Transform&) { return Tweens::Path(*v.transform, {{0, 0, 0}, {4, 0, 0}}, 1); }},
    {"LocalRotate", [](Victim& v, Transform&) { return Tweens::LocalRotate(*v.transform, Vector3{179, 0, 0}, 1); }},
    {"ScaleY", [](Victim& v, Transform&) { return Tweens::ScaleY(*v.transform, 0.1f, 1); }},
    {"MaterialColor",
     [](Victim& v, Transform&) { return Tweens::Color(*v.renderer, MaterialProperty::kColor, Color::red(), 1); }},
    {"MaterialFloat", [](Victim& v, Transform&) { return Tweens::Float(*v.renderer, MaterialProperty::kOutline, 6, 1); }},
    {"FloatField", [](Victim& v, Transform&) { return Tweens::To(*v.gauge, v.gauge->value, 60, 1); }},
    {"FloatGetterSetter",
     [](Victim& v, Transform&) {
       Gauge* gauge = v.gauge;
       return Tweens::To(*gauge, [gauge] { return gauge->value; }, [gauge](float f) { gauge->value = f; }, 1, 1);
     }},
    // The tween's target survives, but its callback belongs to the destroyed component.
    {"LinkedToTheDestroyed",
     [](Victim& v, Transform& bystander) { return Tweens::MoveY(bystander, 3, 1).SetLink(*v.gauge); }},
    // One part of a sequence acts on the destroyed object: the whole sequence stops.
    {"SequenceWithAPartOnIt",
     [](Victim& v, Transform& bystander) -> Tween {
       return Tweens::NewSequence()
           .Append(Tweens::MoveY(bystander, 1, 0.5f))
           .Append(Tweens::Scale(*v.transform, 0.0f, 0.5f));
     }},
};

INSTANTIATE_TEST_SUITE_P(Kinds, DestroyedTarget, ::testing::ValuesIn(kTargets),
                         [](const ::testing::TestParamInfo<TargetCase>& info) { return info.param.name; });

// The target lives on: it stays where it was when the link went, rather than playing out.
TEST_F(TweenTest, MoveLinkedToADestroyedObjectStopsWhereItIs) {
  Transform& mover = Thing();
  GameObject& owner = world().CreateObject("Owner");
  const Tween move = Tweens::Move(mover, {0, 4, 0}, 1).SetEase(Ease::Linear).SetLink(owner).OnComplete(Note("done"));
  Seconds(0.25f);
  world().DestroyImmediate(owner);
  Seconds(0.5f);
  EXPECT_NEAR(mover.position().y, 1, kNear);
  EXPECT_FALSE(move.IsActive());
  Seconds(0.5f);
  EXPECT_TRUE(log.empty());
}

// Game code running inside the tween update (a setter, a callback) may destroy things
// the update is about to touch.
TEST_F(TweenTest, SetterThatDestroysItsOwnOwnerStopsTheTween) {
  GameObject& holder = world().CreateObject("Holder");
  Gauge& gauge = *holder.AddComponent<Gauge>();
  int calls = 0;
  Tweens::To(gauge, [] { return 0.0f; }, [&](float) {
    ++calls;
    world().DestroyImmediate(holder);
  }, 1, 1).OnComplete(Note("callback"));
  Seconds(1);
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(ActiveTweenCount(), 0u);
}

TEST_F(TweenTest, SequenceCallbackDestroyingALaterTargetStopsTheRest) {
  Transform& later = Thing({}, "Later");
  Transform& first = Thing({}, "First");
  Tweens::NewSequence()
      .Append(Tweens::MoveX(first, 1, 0.25f))
      .AppendCallback([&] { world().DestroyImmediate(later.gameObject()); })
      .Append(Tweens::MoveX(later, 1, 0.25f).OnComplete(Note("later")))
      .OnComplete(Note("done"));
  Seconds(1);
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(ActiveTweenCount(), 0u);
}

// Taking a pickup mid pop-in: its tweens stop at once and nothing completes later.
TEST_F(TweenTest, KillingATargetsTweensThenDestroyingItIsSilent) {
  Transform& pickup = Thing({0, 0, 0}, "Pickup");
  pickup.SetLocalScale(Vector3::zero());
  Tweens::Scale(pickup, 1.0f, 0.2f).SetEase(Ease::OutElastic).OnComplete(Note("scale"));
  Tweens::Jump(pickup, pickup.position(), 0.35f, 1, 0.4f).SetEase(Ease::OutBounce).OnComplete(Note("jump"));
  Seconds(0.125f);
  EXPECT_EQ(Tweens::KillAll(pickup), 2);
  world().Destroy(pickup.gameObject());
  Seconds(1);
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(ActiveTweenCount(), 0u);
}

}  // namespace
}  // namespace engine
