/*
 * Puts the physics state that tests share into a known condition and supplies the objects they
 * step. PhysicsTest prepares the world, then physics, then the layer matrix and gravity; its
 * static factories add objects to that world, and Steps advances it. Steer and ContactLog are
 * attached by the tests: one drives a body, the other records calls in a list the test owns.
 */
#pragma once
// Scene-building helpers for physics tests: a world with physics installed, one step per
// frame, and small factories for bodies and colliders.
#include <string>
#include <vector>

#include "platform/base/time.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/physics_system.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"
#include "scene/world_fixture.h"

class PhysicsTest : public WorldTest {
 protected:
  // A frame of this length runs one physics step, so 50 steps make one second.
  static constexpr float kStep = 0.02f;

  void SetUp() override {
    WorldTest::SetUp();
    engine::InstallPhysics(world());
    // Must follow InstallPhysics, which fills the matrix from the project settings.
    engine::Physics::ResetLayerCollisions();
    engine::Physics::SetGravity({0, -9.81f, 0});
  }
  void TearDown() override {
    WorldTest::TearDown();
    // The matrix is static and outlives the world, so rules set by one test are cleared here.
    engine::Physics::ResetLayerCollisions();
  }

  static void Steps(int count) { Frames(count, kStep); }

  static engine::GameObject& Object(const std::string& name, engine::Vector3 position,
                                    engine::Vector3 eulerDegrees = {}) {
    engine::GameObject& o = world().CreateObject(name);
    o.transform().SetPosition(position);
    o.transform().SetEulerAngles(eulerDegrees);
    return o;
  }

  static engine::BoxCollider& StaticBox(const std::string& name, engine::Vector3 position, engine::Vector3 size,
                                        engine::Vector3 eulerDegrees = {}) {
    auto* box = Object(name, position, eulerDegrees).AddComponent<engine::BoxCollider>();
    box->SetSize(size);
    return *box;
  }

  // The top face is at y = -0.5 + 1 / 2 = 0.
  static engine::BoxCollider& Floor() { return StaticBox("Floor", {0, -0.5f, 0}, {100, 1, 100}); }

  // An upright human-sized capsule whose feet are at `feet`.
  static engine::Rigidbody& CapsuleBody(const std::string& name, engine::Vector3 feet, float radius = 0.5f,
                                        float height = 2.0f) {
    // The object's position is the capsule's centre, so a body of height 2 standing on the floor
    // reports y = 1.
    engine::GameObject& o = Object(name, feet + engine::Vector3{0, height / 2, 0});
    auto* capsule = o.AddComponent<engine::CapsuleCollider>();
    capsule->SetRadius(radius);
    capsule->SetHeight(height);
    return *o.AddComponent<engine::Rigidbody>();
  }

  static engine::Rigidbody& SphereBody(const std::string& name, engine::Vector3 center, float radius = 0.5f) {
    engine::GameObject& o = Object(name, center);
    o.AddComponent<engine::SphereCollider>()->SetRadius(radius);
    return *o.AddComponent<engine::Rigidbody>();
  }
};

// Sets its body's velocity every physics step, as the game's steering code does.
class Steer : public engine::Component {
 public:
  engine::Vector3 velocity;
  void FixedUpdate() override {
    // Replaces the whole velocity, so a y of 0 also wipes out the fall speed gathered since the
    // last step.
    if (auto* body = GetComponent<engine::Rigidbody>()) body->SetVelocity(velocity);
  }
};

// Writes every contact call it receives as "<object>:<call>:<other collider's object>".
class ContactLog : public engine::Component {
 public:
  // Not owned; it must outlive the stepping. While null, calls are dropped.
  std::vector<std::string>* lines = nullptr;
  void OnTriggerEnter(engine::Collider& other) override { Write("trigger-enter", other.gameObject().name()); }
  void OnTriggerExit(engine::Collider& other) override { Write("trigger-exit", other.gameObject().name()); }
  void OnCollisionEnter(const engine::Collision& collision) override {
    Write("collision-enter", collision.collider ? collision.collider->gameObject().name() : "?");
  }

 private:
  void Write(const char* call, const std::string& other) {
    if (lines) lines->push_back(gameObject().name() + ":" + call + ":" + other);
  }
};
