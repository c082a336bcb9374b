/*
 * Spawns confetti effects on request and gives two managers their single shared instance. Each one
 * claims its singleton slot in Awake and releases it in OnDestroy, while Instance returns the
 * holder or creates one.
 */
#include "presentation/confetti_manager.h"

#include "platform/base/math/quaternion.h"
#include "platform/data/scene_loader.h"
#include "platform/render/camera.h"
#include "platform/scene/singleton.h"
#include "presentation/screen_trace.h"

namespace game {

ConfettiManager& ConfettiManager::Instance() {
  return *engine::Singleton<ConfettiManager>::GetOrCreate("ConfettiManager");
}

void ConfettiManager::Awake() { engine::Singleton<ConfettiManager>::Claim(*this); }
void ConfettiManager::Start() { cam = engine::Camera::main(); }
void ConfettiManager::OnDestroy() { engine::Singleton<ConfettiManager>::Release(*this); }

void ConfettiManager::ActivateConfetti(engine::Vector3 position, engine::Vector3 direction) {
  // With no template set, nothing is spawned and nothing is traced. An instance that Instance had
  // to create starts without one, so its calls do nothing until confetti is assigned.
  if (!confetti) return;
  engine::Instantiate(confetti, nullptr, position, engine::Quaternion::LookRotation(direction, engine::Vector3::up()));
  TraceConfetti(confetti.name());
}

ColorManager& ColorManager::Instance() { return *engine::Singleton<ColorManager>::GetOrCreate("ColorManager"); }
void ColorManager::Awake() { engine::Singleton<ColorManager>::Claim(*this); }
void ColorManager::OnDestroy() { engine::Singleton<ColorManager>::Release(*this); }

}  // namespace game

ENGINE_REGISTER_COMPONENT(game::ConfettiManager);
ENGINE_REGISTER_COMPONENT(game::ColorManager);
