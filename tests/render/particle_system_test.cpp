/*
 * Checks a particle effect's life: bursts and steady emission, ageing, gravity, stopping, and
 * removing its own object. Most tests take a stopped effect from MakeEffect, adjust its fields,
 * call Play and then move time by hand with Simulate, so the numbers do not depend on frame
 * length. Two tests near the end guard properties that are easy to lose: reading particles late
 * gives the same bits as reading them every step, and a new effect can run without allocating
 * after an earlier one has gone.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "heap_allocations.h"
#include "platform/render/particle_system.h"
#include "platform/scene/game_object.h"
#include "platform/scene/transform.h"
#include "scene/world_fixture.h"

using namespace engine;

namespace {

class ParticleSystemTest : public WorldTest {
 protected:
  // A one-second effect of 10 particles living 0.5 s, not yet playing.
  ParticleSystem& MakeEffect() {
    GameObject& object = world().CreateObject("Sparks");
    // Switched off while the fields are set, so that playOnAwake is already false when the object
    // is switched on.
    object.SetActive(false);
    auto* effect = object.AddComponent<ParticleSystem>();
    effect->playOnAwake = false;
    effect->burstCount = 10;
    effect->lifetime = {0.5f, 0.5f};
    effect->duration = 1;
    object.SetActive(true);
    return *effect;
  }
};

TEST_F(ParticleSystemTest, PlayThrowsTheBurstAtTheEmitter) {
  ParticleSystem& effect = MakeEffect();
  effect.transform().SetPosition({3, 1, 2});
  // With no radius each particle starts exactly at the emitter, so its distance from there must be
  // close to zero.
  effect.radius = 0;
  EXPECT_EQ(effect.particleCount(), 0);
  effect.Play();
  ASSERT_EQ(effect.particleCount(), 10);
  for (const auto& p : effect.particles()) {
    EXPECT_NEAR((p.position - Vector3{3, 1, 2}).magnitude(), 0, 1e-5f);
    // Speed is a range, x the lowest and y the highest; the margins only absorb rounding.
    EXPECT_GE(p.velocity.magnitude(), effect.speed.x - 1e-4f);
    EXPECT_LE(p.velocity.magnitude(), effect.speed.y + 1e-4f);
  }
}

TEST_F(ParticleSystemTest, ParticlesDieAtTheEndOfTheirLifetime) {
  ParticleSystem& effect = MakeEffect();
  effect.Play();
  // Every life is 0.5 s: at 0.45 s all ten are alive, and at 0.45 + 0.1 = 0.55 s none is.
  effect.Simulate(0.45f);
  EXPECT_EQ(effect.particleCount(), 10);
  effect.Simulate(0.1f);
  EXPECT_EQ(effect.particleCount(), 0);
}

TEST_F(ParticleSystemTest, ColourAndSizeMoveFromStartToEndOverALife) {
  ParticleSystem& effect = MakeEffect();
  effect.startColor = {1, 0, 0, 1};
  effect.endColor = {0, 0, 1, 0};
  effect.endSize = 0;
  effect.Play();
  const float startSize = effect.particles()[0].size;
  // Half of the 0.5 s life: red goes from 1 to 0 and so does alpha, giving 0.5 each, and size is
  // halfway from its start to 0.
  effect.Simulate(0.25f);
  const auto& p = effect.particles()[0];
  EXPECT_NEAR(effect.ColorAt(p).r, 0.5f, 1e-4f);
  EXPECT_NEAR(effect.ColorAt(p).a, 0.5f, 1e-4f);
  EXPECT_NEAR(effect.SizeAt(p), startSize * 0.5f, 1e-4f);
}

TEST_F(ParticleSystemTest, GravityPullsParticlesDown) {
  ParticleSystem& effect = MakeEffect();
  effect.gravity = 1;
  effect.Play();
  const float before = effect.particles()[0].velocity.y;
  effect.Simulate(0.1f);
  // Gravity is a multiple of 9.81, so 0.1 s at 1 takes 0.981 off the upward speed.
  EXPECT_NEAR(effect.particles()[0].velocity.y, before - 0.981f, 1e-3f);
}

TEST_F(ParticleSystemTest, RateEmitsSteadilyAndTheCapHolds) {
  ParticleSystem& effect = MakeEffect();
  effect.burstCount = 0;
  // At 20 a second each 0.05 s step is due one particle, so ten steps give 10. Lives of 5 s
  // outlast the test, so none dies and spoils the count.
  effect.rate = 20;
  effect.lifetime = {5, 5};
  effect.Play();
  for (int i = 0; i < 10; ++i) effect.Simulate(0.05f);
  EXPECT_EQ(effect.particleCount(), 10);

  // Ten more would fall due in the next ten steps, but only two fit under the cap.
  effect.maxParticles = 12;
  for (int i = 0; i < 10; ++i) effect.Simulate(0.05f);
  EXPECT_EQ(effect.particleCount(), 12);
}

TEST_F(ParticleSystemTest, OneShotStopsAfterItsDurationAndLoopingBurstsAgain) {
  ParticleSystem& once = MakeEffect();
  once.Play();
  // One step covers the whole duration and the 0.5 s lives as well, so the effect is neither
  // playing nor alive.
  once.Simulate(1.0f);
  EXPECT_FALSE(once.isPlaying());
  EXPECT_FALSE(once.isAlive());

  ParticleSystem& looping = MakeEffect();
  looping.looping = true;
  looping.lifetime = {3, 3};
  looping.Play();
  looping.Simulate(1.0f);
  EXPECT_TRUE(looping.isPlaying());
  // The first ten live for 3 s, so they are still there when the second burst of ten comes at 1 s.
  EXPECT_EQ(looping.particleCount(), 20);
}

TEST_F(ParticleSystemTest, StopEndsEmissionAndClearRemovesTheLiving) {
  ParticleSystem& effect = MakeEffect();
  effect.Play();
  // A plain Stop ends emission but lets living particles play out, so the effect is still alive;
  // passing true removes them as well.
  effect.Stop();
  EXPECT_FALSE(effect.isPlaying());
  EXPECT_TRUE(effect.isAlive());
  effect.Stop(true);
  EXPECT_FALSE(effect.isAlive());
}

TEST_F(ParticleSystemTest, PlayOnAwakeStartsWhenSwitchedOn) {
  GameObject& object = world().CreateObject("Puff");
  object.SetActive(false);
  auto* effect = object.AddComponent<ParticleSystem>();
  // playOnAwake is left at its default here, and the burst is there as soon as the object is
  // switched on, before any frame.
  effect->burstCount = 7;
  object.SetActive(true);
  EXPECT_TRUE(effect->isPlaying());
  EXPECT_EQ(effect->particleCount(), 7);
}

TEST_F(ParticleSystemTest, ADetachedOneShotRemovesItsObjectWhenPlayedOut) {
  ParticleSystem& effect = MakeEffect();
  effect.destroyWhenDone = true;
  effect.Play();
  // The handle can still be asked once the object is gone, when the effect reference may no longer
  // be used.
  Handle<GameObject> object(&effect.gameObject());
  Frames(70);
  EXPECT_FALSE(object);
}

// Particles move only when read. Two effects run the same steps: one is read after every
// step, as a window draws it; the other only at the end, as after steps nobody drew. Every
// particle must sit at the same place, to the bit.
TEST_F(ParticleSystemTest, ParticlesReadLateAreWhereParticlesReadEveryStepAre) {
  const struct {
    const char* scenario;
    Vector2 lifetime;
    int steps;
    bool readHalfway;  // the late one is read once on the way too
  } cases[] = {
      {"short lives, most dead by the end", {0.05f, 0.3f}, 40, false},
      {"long lives, more steps kept than are let go of at once", {3, 4}, 200, false},
      {"read once on the way", {0.5f, 2}, 150, true},
  };
  for (const auto& c : cases) {
    ParticleSystem& drawn = MakeEffect();
    ParticleSystem& late = MakeEffect();
    for (ParticleSystem* effect : {&drawn, &late}) {
      effect->lifetime = c.lifetime;
      effect->rate = 90;
      effect->looping = true;
      effect->transform().SetPosition({1, 2, 3});
      effect->Play();
    }
    for (int step = 0; step < c.steps; ++step) {
      // Frames of uneven length and a pull that changes on the way.
      const float dt = step % 3 == 0 ? 1.0f / 30 : 1.0f / 60;
      // The pull changes halfway, for example from step 20 of 40, so a late read has to apply to
      // each step the gravity it ran with, not the latest value.
      const float gravity = step < c.steps / 2 ? 1.0f : -0.5f;
      for (ParticleSystem* effect : {&drawn, &late}) {
        effect->gravity = gravity;
        effect->Simulate(dt);
      }
      (void)drawn.particles();
      // In the 150-step case this comes after step 75, the first with the new pull, so the steps
      // waiting to be worked off include both values.
      if (c.readHalfway && step == c.steps / 2) (void)late.particles();
    }
    const auto& a = drawn.particles();
    const auto& b = late.particles();
    // The loop below uses one index for both lists, so their sizes must match before it starts.
    ASSERT_EQ(a.size(), b.size()) << c.scenario;
    ASSERT_FALSE(a.empty()) << c.scenario;
    for (size_t i = 0; i < a.size(); ++i) {
      // Compares raw bytes with no tolerance, so even 0 and -0 would count as different.
      EXPECT_EQ(std::memcmp(&a[i].position, &b[i].position, sizeof(Vector3)), 0) << c.scenario << ", particle " << i;
      EXPECT_EQ(std::memcmp(&a[i].velocity, &b[i].velocity, sizeof(Vector3)), 0) << c.scenario << ", particle " << i;
    }
  }
}

TEST_F(ParticleSystemTest, AnEffectMadeAfterAnotherWentThrowsAndMovesItsParticlesWithoutAllocating) {
  SKIP_UNLESS_HEAP_ALLOCATIONS_COUNTED();
  ParticleSystem& gone = MakeEffect();
  gone.Play();
  // Twenty steps are about 0.33 s, less than the 0.5 s lives, so the effect is destroyed while its
  // particles are still alive.
  for (int i = 0; i < 20; ++i) gone.Simulate(1.0f / 60);
  world().Destroy(gone.gameObject());
  Frame();
  ParticleSystem& effect = MakeEffect();
  // Counted from after the object is made, since making it may allocate; Play, the steps and the
  // read below may not.
  const std::size_t before = test_support::HeapAllocations();
  effect.Play();
  for (int i = 0; i < 20; ++i) effect.Simulate(1.0f / 60);
  const int alive = static_cast<int>(effect.particles().size());
  EXPECT_EQ(test_support::HeapAllocations() - before, 0u);
  // The lists handed down start empty: only its own burst is there.
  EXPECT_EQ(alive, 10);
}

}  // namespace
