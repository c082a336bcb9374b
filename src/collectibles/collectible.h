#pragma once
#include <vector>

#include "match/team_ids.h"
#include "platform/base/handle.h"
#include "platform/base/math/random.h"
#include "platform/base/math/vector.h"
#include "platform/data/fields.h"
#include "platform/scene/component.h"

namespace engine {
class ParticleSystem;
class Renderer;
class TextMesh;
}  // namespace engine

namespace game {

class CollectibleManager;

// One free human waiting on a floor: it pops in, shows what it is worth ("+1" to "+6")
// and, with colour coding on, wears the colour of the one team that may take it.
class Collectible : public engine::Component {
 public:
  static constexpr float kPopInSeconds = 0.2f;
  // Share of its scale it pops in from: at zero its trigger would have no shape at all.
  static constexpr float kPopInFromShare = 0.01f;
  static constexpr float kHopHeight = 0.35f;
  static constexpr float kHopSeconds = 0.4f;

  // Followers a collectible is worth, drawn with two extra ones in front.
  static const std::vector<int>& WorthTable();

  int teamID = 0;
  int multiplier = 1;
  engine::Handle<engine::Transform> spawnPosition;

  // a with k = 0, b with k = 1, p[k - 2] otherwise, k uniform over 0 .. size + 1.
  template <class T>
  static T Choose(const T& a, const T& b, const std::vector<T>& p) {
    const int k = engine::Random::Shared().RangeInclusive(0, static_cast<int>(p.size()) + 1);
    if (k == 0) return a;
    if (k == 1) return b;
    return p[static_cast<size_t>(k - 2)];
  }

  // Stops its tweens, frees its spawn point and removes it.
  void Destroy();
  CollectibleManager* manager() const;
  // Its "+N", null without one.
  engine::TextMesh* worthLabel() const;

  void Start() override;

  ENGINE_FIELDS(teamID, multiplier, spawnPosition, modelMeshRenderer, particleSystemRenderer, text);
  ENGINE_FIELD_RANGES((teamID, 0, kLastTeamId), (multiplier, 0, 100));

 private:
  void CodeColour();
  void Paint();

  engine::Handle<CollectibleManager> collectibleManager;
  engine::Vector3 originalScale;
  engine::Handle<engine::Renderer> modelMeshRenderer;
  engine::Handle<engine::ParticleSystem> particleSystemRenderer;
  engine::Handle<engine::TextMesh> text;
};

}  // namespace game
