// A crowd of upright capsules steering over a floor with static boxes and trigger volumes:
// the cost of one physics step of ours, and of Bullet stepping the same scene, side by side.
//
//   cmake --preset release -B build/physics-release
//   cmake --build build/physics-release -j4 --target bench_physics
//   build/physics-release/bench_physics
//
// Ours/<n> and Bullet/<n> give the time per step for n bodies (items are bodies, so a flat
// items-per-second figure across n means linear scaling) and the heap allocations of our
// step; OursVsBullet/<n> steps both in every iteration and reports the ratio of the two
// times beside each crowd's mean speed: the ratio compares like work only while both
// crowds move alike.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "platform/base/time.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/physics_system.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/game_object.h"
#include "platform/scene/transform.h"
#include "platform/scene/world.h"

#if defined(RACE_HAS_BULLET)
#include <btBulletDynamicsCommon.h>
#endif

namespace {

// Every heap allocation of the process goes through here, so a step's count is exact.
std::size_t allocationCount = 0;

}  // namespace

[[gnu::noinline]] void* operator new(std::size_t size) {
  ++allocationCount;
  if (void* memory = std::malloc(size ? size : 1)) return memory;
  throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* memory) noexcept { std::free(memory); }
[[gnu::noinline]] void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }

namespace {

constexpr float kStep = 0.02f;
constexpr int kStaticBoxes = 40;
constexpr int kTriggers = 20;
constexpr float kSpacing = 2.0f;  // between the capsules' starting points
constexpr float kRadius = 0.4f;
constexpr float kHeight = 1.8f;
constexpr float kSpeed = 3.0f;
constexpr float kFriction = 0.6f;
// Bullet gives a pair the product of its two frictions; ours gives every pair kFriction.
const float kBulletFriction = std::sqrt(kFriction);
// Steps before timing starts, so bodies have landed and contacts are warm.
constexpr int kSettleSteps = 50;

// Centre and full edge lengths; Bullet wants half lengths, so its AddBox halves them.
struct Box {
  float x, y, z, sizeX, sizeY, sizeZ;
};

// The scene both engines build: the same numbers, the same steering.
struct CrowdScene {
  // Cells along one edge of the square grid, rounded up so that all bodies fit: 100 bodies give
  // 10, 400 give 20.
  int side = 0;
  float extent = 0;  // half the width of the crowd's square
  std::vector<Box> staticBoxes;
  std::vector<Box> triggers;
  std::vector<float> startX, startZ;

  explicit CrowdScene(int bodies) {
    side = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(bodies))));
    extent = side * kSpacing / 2;
    // A fixed seed gives every scene of the same size the same boxes, so runs and engines can be
    // compared.
    uint32_t seed = 12345;
    auto next = [&seed](int below) {
      seed = seed * 1664525u + 1013904223u;
      return static_cast<int>((seed >> 8) % static_cast<uint32_t>(below));
    };
    // Boxes sit between starting points, so no capsule starts inside one.
    for (int i = 0; i < kStaticBoxes; ++i)
      staticBoxes.push_back({GridX(next(side)) + kSpacing / 2, 0.5f, GridX(next(side)) + kSpacing / 2, 1, 1, 1});
    // These continue the same number sequence, so changing kStaticBoxes moves the triggers too.
    // They are centred on starting points, so a capsule may begin inside one.
    for (int i = 0; i < kTriggers; ++i)
      triggers.push_back({GridX(next(side)), 1, GridX(next(side)), 3, 2, 3});
    // Fills the grid row by row: with side 10, body 13 takes column 3 of row 1 and starts at x =
    // -3, z = -7.
    for (int i = 0; i < bodies; ++i) {
      startX.push_back(GridX(i % side));
      startZ.push_back(GridX(i / side));
    }
  }
  // The middle of a cell, symmetric about zero: with side 10 and extent 10, cell 0 lies at -9 and
  // cell 9 at 9.
  float GridX(int cell) const { return cell * kSpacing - extent + kSpacing / 2; }
  // Leaves 10 units of floor beyond the crowd's square on each side; the steering targets stay
  // within 0.9 of extent.
  float floorSize() const { return 2 * extent + 20; }

  // Each body heads for its own point on a slowly turning ring, as a crowd milling about.
  void SteeringFor(int body, int step, float x, float z, float& vx, float& vz) const {
    const float angle = body * 2.39996f + step * 0.01f;
    // Seven rings from 0.3 to 0.9 of extent: with extent 10, body 3 circles at radius 6. The cast
    // keeps the division by 6 in floating point.
    const float ring = extent * (0.3f + 0.6f * static_cast<float>(body % 7) / 6);
    const float dx = std::cos(angle) * ring - x, dz = std::sin(angle) * ring - z;
    const float length = std::sqrt(dx * dx + dz * dz);
    // The speed is kSpeed however near the target is, or zero within a millimetre-like 0.001
    // units, which also avoids dividing by zero.
    vx = length > 1e-3f ? dx / length * kSpeed : 0;
    vz = length > 1e-3f ? dz / length * kSpeed : 0;
  }
};

// Ours -----------------------------------------------------------------------------------

struct StepClock {
  int step = 0;
};

// The three fields must be set before the first tick, since FixedUpdate uses both pointers
// unchecked. They point into OurCrowd and its scene, which therefore have to outlive the
// component.
class CrowdSteer : public engine::Component {
 public:
  const CrowdScene* scene = nullptr;
  const StepClock* clock = nullptr;
  int index = 0;
  void FixedUpdate() override {
    auto* body = GetComponent<engine::Rigidbody>();
    const engine::Vector3 p = body->position();
    float vx = 0, vz = 0;
    scene->SteeringFor(index, clock->step, p.x, p.z, vx, vz);
    // Only the horizontal velocity is steered; keeping y lets gravity and the floor act on the
    // body.
    body->SetVelocity({vx, body->velocity().y, vz});
  }
};

class OurCrowd {
 public:
  OurCrowd(const CrowdScene& scene, int bodies) : scene_(scene) {
    engine::World& world = engine::World::Current();
    world.Reset();
    engine::Time::SetFixedDeltaTime(kStep);
    engine::InstallPhysics(world);
    engine::Physics::ResetLayerCollisions();
    // A slab one unit thick centred at -0.5, so its top is at y = 0, where the capsules' lower
    // ends start.
    AddBox({0, -0.5f, 0, scene.floorSize(), 1, scene.floorSize()}, false);
    for (const Box& b : scene.staticBoxes) AddBox(b, false);
    for (const Box& b : scene.triggers) AddBox(b, true);
    for (int i = 0; i < bodies; ++i) {
      engine::GameObject& o = world.CreateObject("Human");
      o.transform().SetPosition({scene.startX[i], kHeight / 2, scene.startZ[i]});
      auto* capsule = o.AddComponent<engine::CapsuleCollider>();
      capsule->SetRadius(kRadius);
      capsule->SetHeight(kHeight);
      auto* body = o.AddComponent<engine::Rigidbody>();
      body->SetConstraints(engine::RigidbodyConstraints::FreezeRotation);
      bodies_.push_back(body);
      auto* steer = o.AddComponent<CrowdSteer>();
      steer->scene = &scene_;
      steer->clock = &clock_;
      steer->index = i;
    }
    // Settling advances the clock as well, so timing begins at step 50, as it does in BulletCrowd.
    for (int i = 0; i < kSettleSteps; ++i) Step();
  }
  // Removes the components before the clock they point to is destroyed.
  ~OurCrowd() { engine::World::Current().Reset(); }

  void Step() {
    engine::World::Current().Tick(kStep);
    ++clock_.step;
  }
  // The crowd's mean height and speed: both engines must show humans walking on the floor
  // for their times to compare.
  double MeanSpeed() const {
    double speed = 0;
    for (const engine::Rigidbody* body : bodies_) speed += body->velocity().magnitude();
    return speed / bodies_.size();
  }
  void Report(benchmark::State& state) const {
    double height = 0;
    for (const engine::Rigidbody* body : bodies_) height += body->position().y;
    state.counters["mean_height"] = height / bodies_.size();
    state.counters["mean_speed"] = MeanSpeed();
  }

 private:
  static void AddBox(const Box& b, bool trigger) {
    engine::GameObject& o = engine::World::Current().CreateObject(trigger ? "Trigger" : "Box");
    o.transform().SetPosition({b.x, b.y, b.z});
    auto* box = o.AddComponent<engine::BoxCollider>();
    box->SetSize({b.sizeX, b.sizeY, b.sizeZ});
    box->SetTrigger(trigger);
  }

  const CrowdScene& scene_;
  StepClock clock_;
  // Not owned: the pointers are good until the world is reset.
  std::vector<engine::Rigidbody*> bodies_;
};

void Ours(benchmark::State& state) {
  const int bodies = static_cast<int>(state.range(0));
  const CrowdScene scene(bodies);
  OurCrowd crowd(scene, bodies);
  const std::size_t allocationsBefore = allocationCount;
  for (auto _ : state) crowd.Step();
  state.counters["allocs_per_step"] =
      static_cast<double>(allocationCount - allocationsBefore) / static_cast<double>(state.iterations());
  state.SetItemsProcessed(state.iterations() * bodies);
  crowd.Report(state);
}
BENCHMARK(Ours)->Arg(100)->Arg(400)->Arg(1600)->Unit(benchmark::kMicrosecond);

#if defined(RACE_HAS_BULLET)

// Bullet ---------------------------------------------------------------------------------

class BulletCrowd {
 public:
  BulletCrowd(const CrowdScene& scene, int bodies) : scene_(scene) {
    world_.setGravity({0, -9.81f, 0});
    AddBox({0, -0.5f, 0, scene.floorSize(), 1, scene.floorSize()}, false);
    for (const Box& b : scene.staticBoxes) AddBox(b, false);
    for (const Box& b : scene.triggers) AddBox(b, true);
    // Bullet's capsule height is the straight part between the two cap centres.
    capsuleShape_ = std::make_unique<btCapsuleShape>(kRadius, kHeight - 2 * kRadius);
    for (int i = 0; i < bodies; ++i) {
      btTransform pose;
      pose.setIdentity();
      pose.setOrigin({scene.startX[i], kHeight / 2, scene.startZ[i]});
      auto& state = motionStates_.emplace_back(std::make_unique<btDefaultMotionState>(pose));
      btVector3 inertia(0, 0, 0);
      capsuleShape_->calculateLocalInertia(1, inertia);
      btRigidBody::btRigidBodyConstructionInfo info(1, state.get(), capsuleShape_.get(), inertia);
      info.m_friction = kBulletFriction;
      auto& body = bodies_.emplace_back(std::make_unique<btRigidBody>(info));
      body->setAngularFactor(0);  // rotation frozen, as on our humans
      body->setActivationState(DISABLE_DEACTIVATION);
      world_.addRigidBody(body.get());
    }
    for (int i = 0; i < kSettleSteps; ++i) Step();
  }
  ~BulletCrowd() {
    for (auto& body : bodies_) world_.removeRigidBody(body.get());
    for (auto& object : statics_) world_.removeCollisionObject(object.get());
  }

  void Step() {
    for (size_t i = 0; i < bodies_.size(); ++i) {
      btRigidBody& body = *bodies_[i];
      const btVector3& p = body.getWorldTransform().getOrigin();
      float vx = 0, vz = 0;
      scene_.SteeringFor(static_cast<int>(i), step_, p.x(), p.z(), vx, vz);
      body.setLinearVelocity({vx, body.getLinearVelocity().y(), vz});
    }
    world_.stepSimulation(kStep, 0);
    // Read what the triggers touch, as our step does to report enters and exits.
    int touching = 0;
    for (int m = 0; m < dispatcher_.getNumManifolds(); ++m)
      touching += dispatcher_.getManifoldByIndexInternal(m)->getNumContacts() > 0;
    benchmark::DoNotOptimize(touching);
    ++step_;
  }
  double MeanSpeed() const {
    double speed = 0;
    for (const auto& body : bodies_) speed += body->getLinearVelocity().length();
    return speed / bodies_.size();
  }
  void Report(benchmark::State& state) const {
    double height = 0;
    for (const auto& body : bodies_) height += body->getWorldTransform().getOrigin().y();
    state.counters["mean_height"] = height / bodies_.size();
    state.counters["mean_speed"] = MeanSpeed();
  }

 private:
  void AddBox(const Box& b, bool trigger) {
    auto& shape = boxShapes_.emplace_back(
        std::make_unique<btBoxShape>(btVector3(b.sizeX / 2, b.sizeY / 2, b.sizeZ / 2)));
    btTransform pose;
    pose.setIdentity();
    pose.setOrigin({b.x, b.y, b.z});
    auto& object = statics_.emplace_back(std::make_unique<btCollisionObject>());
    object->setCollisionShape(shape.get());
    object->setWorldTransform(pose);
    object->setFriction(kBulletFriction);
    if (trigger) object->setCollisionFlags(object->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
    world_.addCollisionObject(object.get());
  }

  const CrowdScene& scene_;
  int step_ = 0;
  btDefaultCollisionConfiguration configuration_;
  btCollisionDispatcher dispatcher_{&configuration_};
  btDbvtBroadphase broadphase_;
  btSequentialImpulseConstraintSolver solver_;
  // Takes the addresses of the four members above, so it must be declared after them: it is then
  // built last and destroyed before them.
  btDiscreteDynamicsWorld world_{&dispatcher_, &broadphase_, &solver_, &configuration_};
  std::vector<std::unique_ptr<btBoxShape>> boxShapes_;
  std::vector<std::unique_ptr<btCollisionObject>> statics_;
  std::unique_ptr<btCapsuleShape> capsuleShape_;
  std::vector<std::unique_ptr<btDefaultMotionState>> motionStates_;
  // Bodies point to the shape and motion states, so they are declared after both and destroyed
  // first.
  std::vector<std::unique_ptr<btRigidBody>> bodies_;
};

void Bullet(benchmark::State& state) {
  const int bodies = static_cast<int>(state.range(0));
  const CrowdScene scene(bodies);
  BulletCrowd crowd(scene, bodies);
  for (auto _ : state) crowd.Step();
  state.SetItemsProcessed(state.iterations() * bodies);
  crowd.Report(state);
}
BENCHMARK(Bullet)->Arg(100)->Arg(400)->Arg(1600)->Unit(benchmark::kMicrosecond);

void OursVsBullet(benchmark::State& state) {
  const int bodies = static_cast<int>(state.range(0));
  const CrowdScene scene(bodies);
  OurCrowd ours(scene, bodies);
  BulletCrowd bullet(scene, bodies);
  using Clock = std::chrono::steady_clock;
  double oursSeconds = 0, bulletSeconds = 0;
  // Each crowd's mean speed after every step, read outside the timed parts.
  double oursSpeed = 0, bulletSpeed = 0;
  for (auto _ : state) {
    const auto start = Clock::now();
    ours.Step();
    const auto middle = Clock::now();
    bullet.Step();
    const auto end = Clock::now();
    oursSeconds += std::chrono::duration<double>(middle - start).count();
    bulletSeconds += std::chrono::duration<double>(end - middle).count();
    oursSpeed += ours.MeanSpeed();
    bulletSpeed += bullet.MeanSpeed();
  }
  const double steps = static_cast<double>(state.iterations());
  state.counters["ours_us"] = oursSeconds / steps * 1e6;
  state.counters["bullet_us"] = bulletSeconds / steps * 1e6;
  state.counters["ours_to_bullet"] = bulletSeconds > 0 ? oursSeconds / bulletSeconds : 0;
  state.counters["ours_mean_speed"] = oursSpeed / steps;
  state.counters["bullet_mean_speed"] = bulletSpeed / steps;
}
BENCHMARK(OursVsBullet)->Arg(400)->Arg(1600)->Unit(benchmark::kMicrosecond);

#endif

}  // namespace

BENCHMARK_MAIN();
