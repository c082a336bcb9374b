/*
 * Looks up the race's layer numbers by name in the project settings and keeps them in one shared
 * object. Get refills that object when the project's revision differs from the one it was filled
 * for. A reference kept from an earlier call therefore shows the new numbers too.
 */
#include "match/race_layers.h"

#include <string>

#include "platform/data/project_settings.h"

namespace game {
namespace {
// Where a project leaves one of them unnamed, the race still keeps its humans apart on
// the layers it has always used.
constexpr int kOnPlatformLayer = 6;
constexpr int kOnFloorLayer = 7;
constexpr int kHumanLayer = 8;
constexpr int kClimbingLayer = 12;
constexpr const char* kFollowerLayerPrefix = "Follower";

int LayerNamed(const engine::ProjectSettings& project, const char* name, int fallback) {
  const int layer = project.NameToLayer(name);
  // Layer 0 counts as found; only a negative answer takes the fallback.
  return layer >= 0 ? layer : fallback;
}
}  // namespace

int RaceLayers::Follower(int teamId) const {
  // With eight entries, team 7 reads the last one and team 8 gets -1.
  if (teamId < 0 || teamId >= kMostFollowerLayers) return -1;
  return followers_[static_cast<size_t>(teamId)];
}

const RaceLayers& RaceLayers::Get() {
  static RaceLayers layers{};
  const engine::ProjectSettings& project = engine::ProjectSettings::Get();
  if (layers.revision_ != project.revision()) {
    layers.onPlatform = LayerNamed(project, "OnPlatform", kOnPlatformLayer);
    layers.onFloor = LayerNamed(project, "OnFloor", kOnFloorLayer);
    layers.human = LayerNamed(project, "Human", kHumanLayer);
    layers.climbing = LayerNamed(project, "Climbing", kClimbingLayer);
    // Follower layers have no fallback: a negative answer is kept for Follower to return.
    for (int team = 0; team < kMostFollowerLayers; ++team)
      layers.followers_[static_cast<size_t>(team)] =
          project.NameToLayer(kFollowerLayerPrefix + std::to_string(team));
    layers.revision_ = project.revision();
  }
  return layers;
}

}  // namespace game
