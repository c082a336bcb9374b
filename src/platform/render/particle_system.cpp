#include "platform/render/particle_system.h"

#include <algorithm>
#include <cmath>

#include "platform/base/math/mathf.h"
#include "platform/base/math/random.h"
#include "platform/base/time.h"
#include "platform/scene/transform.h"
#include "platform/scene/world.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(ParticleSystem);

namespace {
constexpr float kGravity = 9.81f;
// Steps no living particle needs are let go of in batches of at least this many.
constexpr uint64_t kStepsKeptUnneeded = 64;
// Lists of effects gone kept for the next ones: enough for a crowd's worth of humans,
// each of which carries an effect, at a few kilobytes each.
constexpr size_t kSpareListsKept = 512;
// A new effect's first lists hold a burst of this many without growing.
constexpr int kFirstRoom = 32;
}  // namespace

// The particle and step lists of effects gone, with their room: a crowd's humans come and
// go all match long, and a new one's first burst then allocates nothing.
struct ParticleSpareLists {
  std::vector<std::vector<ParticleSystem::Particle>> particles;
  std::vector<std::vector<ParticleSystem::Step>> steps;
  static ParticleSpareLists& Get() {
    static ParticleSpareLists* spares = new ParticleSpareLists();
    return *spares;
  }
};

ParticleSystem::~ParticleSystem() {
  ParticleSpareLists& spares = ParticleSpareLists::Get();
  if (particles_.capacity() > 0 && spares.particles.size() < kSpareListsKept) {
    particles_.clear();
    spares.particles.push_back(std::move(particles_));
  }
  if (steps_.capacity() > 0 && spares.steps.size() < kSpareListsKept) {
    steps_.clear();
    spares.steps.push_back(std::move(steps_));
  }
}

void ParticleSystem::TakeSpareLists() {
  ParticleSpareLists& spares = ParticleSpareLists::Get();
  if (particles_.capacity() == 0) {
    if (!spares.particles.empty()) {
      particles_ = std::move(spares.particles.back());
      spares.particles.pop_back();
    } else {
      particles_.reserve(static_cast<size_t>(std::clamp(std::max(burstCount, kFirstRoom), 1, std::max(maxParticles, 1))));
    }
  }
  if (steps_.capacity() == 0) {
    if (!spares.steps.empty()) {
      steps_ = std::move(spares.steps.back());
      spares.steps.pop_back();
    } else {
      steps_.reserve(2 * kStepsKeptUnneeded);
    }
  }
}

void ParticleSystem::OnEnable() {
  Renderer::OnEnable();
  if (playOnAwake) Play();
}

void ParticleSystem::Play() {
  playing_ = true;
  time_ = 0;
  rateCarry_ = 0;
  Emit(burstCount);
}

void ParticleSystem::Stop(bool clear) {
  playing_ = false;
  if (clear) Clear();
}

void ParticleSystem::Clear() {
  particles_.clear();
  steps_.clear();
  firstStep_ = stepsTaken_;
}

const std::vector<ParticleSystem::Particle>& ParticleSystem::particles() const {
  MoveAll();
  return particles_;
}

void ParticleSystem::MoveAll() const {
  for (auto& p : particles_) {
    for (uint64_t step = p.movedSteps; step < stepsTaken_; ++step) {
      const Step& s = steps_[static_cast<size_t>(step - firstStep_)];
      p.velocity.y -= s.fall;
      p.position += p.velocity * s.dt;
    }
    p.movedSteps = stepsTaken_;
  }
  steps_.clear();
  firstStep_ = stepsTaken_;
}

void ParticleSystem::Emit(int count) {
  // A steady rate asks for none on most frames: the pose of the emitter is not needed then.
  if (count <= 0) return;
  TakeSpareLists();
  const Vector3 origin = transform().position();
  const Quaternion rotation = transform().rotation();
  for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles; ++i) {
    // A direction within `spread` degrees of the up axis, uniform over that cap.
    float cosMax = std::cos(std::clamp(spread, 0.0f, 180.0f) * Mathf::kDeg2Rad);
    float cosAngle = random_.Range(cosMax, 1.0f);
    float sinAngle = std::sqrt(std::max(0.0f, 1 - cosAngle * cosAngle));
    float around = random_.Range(0.0f, 360.0f) * Mathf::kDeg2Rad;
    Vector3 direction = rotation * Vector3{sinAngle * std::cos(around), cosAngle, sinAngle * std::sin(around)};
    Particle particle;
    particle.position = origin + direction * (radius * random_.Range(0.0f, 1.0f));
    particle.velocity = direction * random_.Range(speed.x, speed.y);
    particle.lifetime = std::max(0.01f, random_.Range(lifetime.x, lifetime.y));
    particle.size = random_.Range(size.x, size.y);
    particle.movedSteps = stepsTaken_;
    particles_.push_back(particle);
  }
}

void ParticleSystem::Update() { Simulate(Time::deltaTime()); }

void ParticleSystem::Simulate(float dt) {
  for (auto& p : particles_) p.age += dt;
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
  ++stepsTaken_;
  if (particles_.empty()) {
    steps_.clear();
    firstStep_ = stepsTaken_;
  } else {
    steps_.push_back({dt, gravity * kGravity * dt});
    // Steps the oldest living particle has made up move nobody any more.
    const uint64_t needed = particles_.front().movedSteps;
    if (needed - firstStep_ >= kStepsKeptUnneeded) {
      steps_.erase(steps_.begin(), steps_.begin() + static_cast<std::ptrdiff_t>(needed - firstStep_));
      firstStep_ = needed;
    }
  }
  if (playing_) {
    time_ += dt;
    rateCarry_ += rate * dt;
    int due = static_cast<int>(rateCarry_);
    rateCarry_ -= static_cast<float>(due);
    Emit(due);
    if (time_ >= duration) {
      if (looping) {
        time_ -= duration;
        Emit(burstCount);
      } else {
        playing_ = false;
      }
    }
  }
  if (destroyWhenDone && !isAlive()) World::Current().Destroy(gameObject());
}

Color ParticleSystem::ColorAt(const Particle& particle) const {
  return Color::Lerp(startColor, endColor, particle.age / particle.lifetime);
}

float ParticleSystem::SizeAt(const Particle& particle) const {
  float t = std::clamp(particle.age / particle.lifetime, 0.0f, 1.0f);
  // Halfway through life with endSize 0.2 the factor is 1 - 0.8 * 0.5 = 0.6.
  return particle.size * (1 + (endSize - 1) * t);
}

}  // namespace engine
