#pragma once
#include <cstdint>
#include <vector>

#include "platform/base/math/color.h"
#include "platform/base/math/random.h"
#include "platform/base/math/vector.h"
#include "platform/render/renderer.h"

namespace engine {

// Round soft particles thrown from the object's position: a burst when playing starts
// and a steady rate while playing, each particle living its lifetime under gravity while
// its colour and size move from start to end. Particles live in world space, so a moving
// emitter leaves a trail. The renderer's material colour tints every particle.
class ParticleSystem : public Renderer {
 public:
  ParticleSystem() : Renderer(RendererKind::Particles) {}
  ~ParticleSystem() override;
  float duration = 1;  // seconds of emission per cycle
  bool looping = false;
  bool playOnAwake = true;
  // Destroys the object once played out (detached one-shot effects clean themselves up).
  bool destroyWhenDone = false;
  int burstCount = 20;
  float rate = 0;  // particles per second while playing
  int maxParticles = 500;
  Vector2 lifetime{0.6f, 1.0f};  // random between the two
  Vector2 speed{2, 4};
  Vector2 size{0.15f, 0.3f};
  float gravity = 1;         // times the world's 9.81 m/s² downwards
  float spread = 180;        // degrees around the object's up axis; 180 throws every way
  float radius = 0;          // particles start this far at random from the centre
  Color startColor = Color::white();
  Color endColor{1, 1, 1, 0};
  float endSize = 0.2f;      // multiplies the start size at the end of life

  ENGINE_FIELDS(duration, looping, playOnAwake, destroyWhenDone, burstCount, rate, maxParticles, lifetime,
                speed, size, gravity, spread, radius, startColor, endColor, endSize);

  struct Particle {
    Vector3 position;
    Vector3 velocity;
    float age = 0;
    float lifetime = 1;
    float size = 1;
    uint64_t movedSteps = 0;  // how many of the system's steps its position has been moved by
  };

  void Play();
  // Ends emission; with clear the living particles vanish too.
  void Stop(bool clear = false);
  void Emit(int count);
  void Clear();
  bool isPlaying() const { return playing_; }
  // Playing or with particles still alive.
  bool isAlive() const { return playing_ || !particles_.empty(); }
  int particleCount() const { return static_cast<int>(particles_.size()); }
  // Brought up to date first: particles age every step but move only when read, each by
  // the steps it lived through in turn, so a run that draws nothing never moves them.
  const std::vector<Particle>& particles() const;

  Color ColorAt(const Particle& particle) const;
  float SizeAt(const Particle& particle) const;

  void OnEnable() override;
  void Update() override;

  // Moves the simulation by dt seconds; Update calls it with the frame time.
  void Simulate(float dt);

 private:
  friend struct ParticleSpareLists;
  // One step's motion, kept while a living particle has yet to move by it.
  struct Step {
    float dt;
    float fall;  // the speed gravity took away
  };
  void MoveAll() const;
  // Takes the lists of an effect gone, with their room, before the first particle.
  void TakeSpareLists();

  // In the order they were thrown: the first has the most steps to make up.
  mutable std::vector<Particle> particles_;
  mutable std::vector<Step> steps_;
  mutable uint64_t firstStep_ = 0;  // the number of steps_.front() among all steps taken
  uint64_t stepsTaken_ = 0;
  // Its own generator: effects must not shift the game's random sequence.
  Random random_{kEffectSeed};
  static constexpr uint64_t kEffectSeed = 0x5eed;
  bool playing_ = false;
  float time_ = 0;
  float rateCarry_ = 0;
};

}  // namespace engine
