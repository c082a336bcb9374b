#pragma once
// The layers the race moves its humans between, found by the names that
// assets/settings/project.json gives them, once for each loaded project.
#include <array>
#include <cstdint>

namespace game {

struct RaceLayers {
  int onPlatform;  // "OnPlatform": a human walking to its tower or standing on a bridge
  int onFloor;     // "OnFloor": a human moving on a floor
  int human;       // "Human": the humans' bodies, which a leader bumps into
  int climbing;    // "Climbing": a leader on its wall

  // "Follower<team id>": a crowd's capsules; -1 for a team the project names no layer for.
  int Follower(int teamId) const;

  // The layers of the project loaded now.
  static const RaceLayers& Get();

 private:
  static constexpr int kMostFollowerLayers = 8;
  std::array<int, kMostFollowerLayers> followers_{};
  uint32_t revision_ = 0;
};

}  // namespace game
