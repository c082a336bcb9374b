/*
 * Copies the project's layer collision matrix into the physics scene and hooks the scene's step
 * into the world's physics phase, with a generation number deciding which hook may run.
 */
#include "platform/physics/physics_system.h"

#include "platform/base/time.h"
#include "platform/data/project_settings.h"
#include "platform/physics/physics_scene.h"
#include "platform/scene/world.h"

namespace engine {

void InstallPhysics(World& world) {
  auto& scene = physics_detail::PhysicsScene::Get();
  const ProjectSettings& project = ProjectSettings::Get();
  for (int a = 0; a < ProjectSettings::kLayerCount; ++a)
    for (int b = a; b < ProjectSettings::kLayerCount; ++b) scene.SetLayerCollision(a, b, project.LayersCollide(a, b));
  // A second install makes the counter 2, so the hook that captured 1 no longer steps.
  const uint64_t generation = ++scene.installGeneration;
  // Hooks cannot be removed one by one, so an earlier installation goes quiet instead.
  world.AddPhaseHook(FramePhase::PhysicsStep, [generation] {
    auto& current = physics_detail::PhysicsScene::Get();
    if (current.installGeneration == generation) current.Step(Time::fixedDeltaTime());
  });
}

}  // namespace engine
