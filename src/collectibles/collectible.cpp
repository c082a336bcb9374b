/*
 * Brings one collectible onto its floor and takes it off again. Start finds the manager among the
 * parents, starts the pop-in tweens, lets CodeColour choose a team from the manager's open teams
 * when colour coding is on, and then draws the worth. Destroy reports to the manager's Remove,
 * which makes the spawn point free for another collectible.
 */
#include "collectibles/collectible.h"

#include <string>

#include "collectibles/collectible_manager.h"
#include "match/settings.h"
#include "platform/base/trace.h"
#include "platform/render/material.h"
#include "platform/render/particle_system.h"
#include "platform/render/text_mesh.h"
#include "platform/scene/transform.h"
#include "platform/scene/world.h"
#include "platform/tween/tweens.h"

namespace game {

namespace {
// A team already holding more than this many collectibles on the floor is served last.
constexpr int kMostHeldBeforeOthersFirst = 1;
}  // namespace

const std::vector<int>& Collectible::WorthTable() {
  // With the two extra ones that Choose puts in front there are 21 equal draws: 10 give 1, 6 give
  // 2, 2 give 3, and 4, 5 and 6 come up once each.
  static const std::vector<int> kWorth{1, 1, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2, 3, 3, 4, 5, 6};
  return kWorth;
}

CollectibleManager* Collectible::manager() const { return collectibleManager.Get(); }

engine::TextMesh* Collectible::worthLabel() const { return text.Get(); }

void Collectible::Start() {
  collectibleManager = GetComponentInParent<CollectibleManager>();
  // Read before the pop-in tween, which starts from a hundredth of this scale and needs the full
  // one as its end.
  originalScale = transform().localScale();
  engine::Tweens::Scale(transform(), originalScale, kPopInSeconds).SetEase(engine::Ease::OutElastic).From(originalScale * kPopInFromShare);
  engine::Tweens::Jump(transform(), transform().position(), kHopHeight, 1, kHopSeconds).SetEase(engine::Ease::OutBounce);
  if (Settings::s && Settings::s->colorCodedCollectibles) {
    CodeColour();
    // CodeColour destroys the collectible when the floor has no teams; one on its way out gets no
    // worth and no spawn trace.
    if (!gameObject().activeInHierarchy() || gameObject().isBeingDestroyed()) return;
  }
  multiplier = Choose(1, 1, WorthTable());
  if (engine::TextMesh* label = text.Get()) label->SetText("+" + std::to_string(multiplier));
  const CollectibleManager* owner = collectibleManager.Get();
  const engine::Vector3 at = transform().position();
  engine::Trace::Event("collectible_spawned", {{"team", teamID},
                                               {"multiplier", multiplier},
                                               {"floor", owner ? owner->floorId() : -1},
                                               {"position", at}});
}

void Collectible::CodeColour() {
  CollectibleManager* owner = collectibleManager.Get();
  if (!owner) return;
  const std::vector<int>& teams = owner->initializedTeams;
  if (teams.empty()) {
    Destroy();
    return;
  }
  // Walking the list from a random end keeps the same end from being served first each time. With
  // teams 0, 1, 2 holding 2, 1, 0, a walk from the front picks 1 and one from the back picks 2.
  const bool fromLast = engine::Random::Shared().Chance(0.5f);
  const int n = static_cast<int>(teams.size());
  bool chosen = false;
  for (int step = 0; step < n && !chosen; ++step) {
    const int candidate = teams[static_cast<size_t>(fromLast ? n - 1 - step : step)];
    if (owner->GetCollectibleCountForTeam(candidate) <= kMostHeldBeforeOthersFirst) {
      teamID = candidate;
      chosen = true;
    }
  }
  // Each team holds two or more here, so the colour goes to a random one.
  if (!chosen) teamID = teams[static_cast<size_t>(engine::Random::Shared().RangeExclusive(0, n))];
  Paint();
}

// Relies on its caller for Settings::s, which Start checks before it calls CodeColour.
void Collectible::Paint() {
  const std::vector<engine::Color>& colors = Settings::s->teamColors;
  // The id picks its colour directly: a team id without a colour is a setup fault, left unpainted.
  if (teamID < 0 || teamID >= static_cast<int>(colors.size())) return;
  const engine::Color colour = colors[static_cast<size_t>(teamID)];
  if (engine::Renderer* body = modelMeshRenderer.Get()) body->material().SetColor(engine::MaterialProperty::kColor, colour);
  if (engine::ParticleSystem* sparkle = particleSystemRenderer.Get())
    sparkle->material().SetColor(engine::MaterialProperty::kColor, colour);
}

void Collectible::Destroy() {
  // A second call could hand the spawn point back after another collectible has taken it.
  if (gameObject().isBeingDestroyed()) return;
  engine::Tweens::KillAll(transform());
  // Comes before the object is destroyed, since Remove still reads spawnPosition from this
  // collectible.
  if (CollectibleManager* owner = collectibleManager.Get()) owner->Remove(*this);
  engine::World::Current().Destroy(gameObject());
}
}  // namespace game

ENGINE_REGISTER_COMPONENT(game::Collectible);
