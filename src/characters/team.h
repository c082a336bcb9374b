#pragma once
#include <vector>

#include "match/race_team.h"
#include "match/team_ids.h"
#include "platform/base/handle.h"
#include "platform/data/fields.h"
#include "platform/scene/routine.h"

namespace engine {
class MeshRenderer;
class SkinnedMeshRenderer;
}  // namespace engine

namespace game {

class Follower;
class Leader;

// One competitor of the race, the player's being id 0: its leader (a child of the team's
// object) and the followers the leader has gathered, those running after it and those
// thrown up a full wall to wait on the floor above. It turns collected humans into
// followers behind the leader, wakes the ones waiting where the leader climbs to, and
// drops them all when the leader walks onto a floor or the match ends.
class Team : public RaceTeam {
 public:
  static constexpr int kPlayerId = kPlayerTeamId;
  // How far behind its leader a new follower appears.
  static constexpr float kSpawnDistanceBehind = 1;
  // Humans spawned behind a leader that stands still would share one point, where the
  // physics has no side to part them to: each lands up to this far to one side.
  static constexpr float kSpawnSideScatter = 0.2f;
  static constexpr float kPopInSeconds = 0.15f;
  // Pops in from next to nothing: at scale zero its colliders would have no shape at all.
  static constexpr float kPopInFromScale = 0.01f;
  static constexpr float kCollectParticleRise = 0.5f;
  static constexpr float kCollectParticleScale = 3;
  // A new follower is one spawn every this many frame times.
  static constexpr float kFramesBetweenSpawns = 3;
  // Debug actions (input scripts, Module.raceAction on the page) that fill every team's
  // crowd, or one team's ("fill_crowd:0" the player's), to the crowd limit.
  static constexpr const char* kFillCrowdsAction = "fill_crowds";
  static constexpr const char* kFillCrowdAction = "fill_crowd:";

  std::vector<engine::Handle<Follower>> followers;
  engine::Handle<Leader> leader;
  engine::Handle<engine::SkinnedMeshRenderer> renderer;
  engine::Handle<engine::MeshRenderer> stand;

  int noOfFollowers() const { return static_cast<int>(followers.size()); }
  engine::GameObject* leaderObject() const override;
  int crowdSize() const override { return noOfFollowers(); }
  engine::GameObject* crowdObject(int index) const override;

  void SpawnFollower();
  // Spawns followers until the crowd is at the crowd limit.
  void FillCrowd();
  // Spawns one follower every three frame times; the caller starts it on itself.
  engine::Routine SpawnFollowers(int multiplier);
  void RemoveFollower(Follower& follower);
  // Lists a human thrown onto the floor above to wait there for its leader, or to follow at
  // once when the leader is there already; with the crowd at its limit it shrinks away.
  void WaitOnFloor(Follower& follower);
  void ActivateFollowersOnTheSameFloor();
  int GetFollowerCountInCurrentFloor() const;
  void DestroyAllFollowers();

  void Awake() override;

  ENGINE_FIELDS(leader, stand);
  ENGINE_FIELD_RANGES((id, kPlayerId, kLastTeamId));

 private:
  bool OnLeadersFloor(const Follower& follower) const;
  bool CrowdIsFull() const;
};

}  // namespace game
