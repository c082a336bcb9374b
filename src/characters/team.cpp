/*
 * Keeps a team's list of followers and decides who enters and leaves it. Humans come in through
 * SpawnFollower, behind the leader, or through WaitOnFloor, on the floor above; they go through
 * RemoveFollower or DestroyAllFollowers. The list holds handles that can outlive their humans, so
 * walks over it test each entry. Whether a follower runs or waits depends on its floor matching
 * the leader's, which OnLeadersFloor answers for the counting, the waiting and the waking.
 */
#include "characters/team.h"

#include <algorithm>
#include <string>

#include "characters/follower.h"
#include "characters/leader.h"
#include "characters/leader_ai.h"
#include "characters/model_controller.h"
#include "match/level_plan.h"
#include "match/match_events.h"
#include "match/match_state.h"
#include "match/settings.h"
#include "platform/base/math/random.h"
#include "platform/base/time.h"
#include "platform/base/trace.h"
#include "platform/data/scene_loader.h"
#include "platform/haptics/haptics.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/skinned_mesh_renderer.h"
#include "platform/scene/transform.h"
#include "platform/services/debug_actions.h"
#include "platform/tween/tweens.h"
#include "stage/floor.h"

namespace game {

namespace {
// Returns a reference, so the fallback white is static and outlives the call. Ids wrap round the
// list: with 3 colours, id 7 gives 1 and id -1 gives 2.
const engine::Color& ColorAt(const std::vector<engine::Color>& colors, int teamId) {
  static const engine::Color kNone = engine::Color::white();
  if (colors.empty()) return kNone;
  const int n = static_cast<int>(colors.size());
  return colors[((teamId % n) + n) % n];
}
}  // namespace

void Team::Awake() {
  // A tester, or the browser's frame-work figure, fills crowds to their limit at once.
  engine::DebugActions::On(kFillCrowdsAction, *this, [this](std::string_view) { FillCrowd(); });
  engine::DebugActions::On(kFillCrowdAction, *this, [this](std::string_view team) {
    if (team == std::to_string(id)) FillCrowd();
  });
  if (Leader* head = leader.Get()) renderer = head->GetComponentInChildren<engine::SkinnedMeshRenderer>(true);
  if (Settings::s) {
    if (engine::SkinnedMeshRenderer* body = renderer.Get())
      body->material().SetColor(engine::MaterialProperty::kColor, ColorAt(Settings::s->leaderColors, id));
    if (engine::MeshRenderer* pad = stand.Get())
      pad->material().SetColor(engine::MaterialProperty::kColor, ColorAt(Settings::s->teamColors, id));
  }
  MatchState& match = MatchState::Instance();
  match.GameLostEvent().Subscribe(*this, [this] { DestroyAllFollowers(); });
  match.GameWonEvent().Subscribe(*this, [this] { DestroyAllFollowers(); });
  if (!level_plan::TeamRacesAt(match.currentLevel, id)) {
    engine::Trace::Event("team_excluded", {{"team", id}, {"level", match.currentLevel}});
    // Switches off the team's whole object, and with it the leader below it, on a level this team
    // does not race.
    gameObject().SetActive(false);
  }
}

engine::GameObject* Team::leaderObject() const {
  Leader* head = leader.Get();
  return head ? &head->gameObject() : nullptr;
}

// The index is not checked: it must be from 0 to crowdSize() - 1. The result is null for an entry
// whose human is already gone.
engine::GameObject* Team::crowdObject(int index) const {
  Follower* follower = followers[static_cast<size_t>(index)].Get();
  return follower ? &follower->gameObject() : nullptr;
}

void Team::FillCrowd() {
  const int limit = Settings::s ? Settings::s->crowdLimit : 0;
  // Counts its own calls instead of reading the list again, so it ends even if a spawn adds
  // nobody. With a limit of 30 and 12 followers it makes 18 calls; with a limit of 0 it makes
  // none.
  for (int count = noOfFollowers(); count < limit; ++count) SpawnFollower();
}

void Team::SpawnFollower() {
  Leader* head = leader.Get();
  if (!head || !Settings::s) return;
  const engine::Transform& at = head->transform();
  const float side = engine::Random::Shared().Range(-kSpawnSideScatter, kSpawnSideScatter);
  // For a leader at z = 5 facing along +z this is z = 4, up to 0.2 to either side.
  const engine::Vector3 spawnPoint = at.position() - at.forward() * kSpawnDistanceBehind + at.right() * side;
  engine::GameObject* clone =
      engine::Instantiate(Settings::s->runnerPrefab, &transform(), spawnPoint, engine::Quaternion::Identity());
  if (!clone) return;
  engine::Tweens::Scale(clone->transform(), 1.0f, kPopInSeconds).SetEase(engine::Ease::OutBounce).From(kPopInFromScale);
  Follower* follower = clone->GetComponent<Follower>();
  if (follower) follower->Activate();
  // The runner prefab can carry a Leader role too; a follower must not act on it.
  if (Leader* role = clone->GetComponent<Leader>()) role->Deactivate();
  // Listed before the trace, the match event and the brain's call below, so that whoever counts
  // the crowd there already finds the newcomer.
  if (follower) followers.emplace_back(follower);
  engine::Trace::Event("follower_spawned", {{"team", id}, {"count", noOfFollowers()}});

  if (engine::GameObject* burst =
          engine::Instantiate(Settings::s->collectParticle, nullptr, spawnPoint + engine::Vector3::up() * kCollectParticleRise,
                              engine::Quaternion::LookRotation(engine::Vector3::up(), engine::Vector3::forward())))
    burst->transform().SetLocalScale(engine::Vector3::one() * kCollectParticleScale);

  if (id == kPlayerId) engine::Haptics::Light();
  RaiseMatchEvent(MatchEventKind::FollowerJoined, id);
  if (LeaderAI* brain = head->AI.Get()) brain->OnFollowerJoined();
}

engine::Routine Team::SpawnFollowers(int multiplier) {
  // The routine runs on the human that made the pickup, not on the team, so the team may be gone
  // after a wait; the handle is tested before each spawn.
  const engine::Handle<Team> self(this);
  for (int i = 0; i < multiplier; ++i) {
    if (!self) co_return;
    self->SpawnFollower();
    // The first follower comes at once. At 0.02 seconds a frame the wait is 0.06, so a multiplier
    // of 3 spawns at about 0, 0.06 and 0.12 seconds.
    co_await engine::WaitForSeconds{engine::Time::deltaTime() * kFramesBetweenSpawns};
  }
  co_await engine::NextFrame{};
}

void Team::RemoveFollower(Follower& follower) {
  const auto found = std::find(followers.begin(), followers.end(), &follower);
  // A human not on the list is ignored, so a second removal changes nothing and leaves no trace.
  if (found == followers.end()) return;
  followers.erase(found);
  engine::Trace::Event("follower_removed", {{"team", id}, {"count", noOfFollowers()}});
}

bool Team::CrowdIsFull() const {
  return Settings::s && Settings::s->crowdLimit > 0 && noOfFollowers() >= Settings::s->crowdLimit;
}

void Team::WaitOnFloor(Follower& follower) {
  // Comes before the limit check: a human already listed is neither entered twice nor dropped
  // because the crowd is full.
  if (std::find(followers.begin(), followers.end(), &follower) != followers.end()) return;
  const Floor* onto = follower.floor.Get();
  // With a limit of 30, the human that finds 29 listed is taken in and the one that finds 30 is
  // dropped.
  if (CrowdIsFull()) {
    engine::Trace::Event("follower_dropped", {{"team", id}, {"floor", onto ? onto->id : -1}});
    if (ModelController* model = follower.modelController.Get()) model->DestroyModel();
    return;
  }
  followers.emplace_back(follower);
  // Its leader may be up there already: then there is nobody to wait for.
  const bool following = OnLeadersFloor(follower);
  if (following) follower.Activate();
  engine::Trace::Event("follower_waiting", {{"team", id},
                                            {"floor", onto ? onto->id : -1},
                                            {"count", noOfFollowers()},
                                            {"following", following}});
}

// False when either floor is unknown, so a follower without a floor is neither counted nor woken.
bool Team::OnLeadersFloor(const Follower& follower) const {
  const Leader* head = leader.Get();
  const Floor* leaderFloor = head ? head->floor.Get() : nullptr;
  const Floor* ownFloor = follower.floor.Get();
  return leaderFloor && ownFloor && leaderFloor->id == ownFloor->id;
}

// Smaller than noOfFollowers() while some wait on another floor or an entry's human is gone.
int Team::GetFollowerCountInCurrentFloor() const {
  int count = 0;
  for (const auto& follower : followers)
    if (follower && OnLeadersFloor(*follower)) ++count;
  return count;
}

// Goes by the leader's present floor, so that must be set before the call. Followers already
// running there are activated again and counted in the trace as well.
void Team::ActivateFollowersOnTheSameFloor() {
  // Activating never changes the list, but a copy keeps the walk safe whatever it does.
  const std::vector<engine::Handle<Follower>> listed = followers;
  int woken = 0;
  for (const auto& follower : listed) {
    if (!follower || !OnLeadersFloor(*follower)) continue;
    follower->Activate();
    ++woken;
  }
  const Leader* head = leader.Get();
  const Floor* at = head ? head->floor.Get() : nullptr;
  if (woken > 0) engine::Trace::Event("followers_woken", {{"team", id}, {"floor", at ? at->id : -1}, {"count", woken}});
}

void Team::DestroyAllFollowers() {
  // A second call finds the list empty and leaves no second trace.
  if (followers.empty()) return;
  const std::vector<engine::Handle<Follower>> listed = followers;
  engine::Trace::Event("followers_destroyed", {{"team", id}, {"count", static_cast<int>(listed.size())}});
  for (const auto& follower : listed) {
    if (!follower) continue;
    // Taken off the list before its model is destroyed, so the crowd no longer counts a human that
    // is shrinking. The loop walks the copy because this erase would upset a walk over the list
    // itself.
    followers.erase(std::remove(followers.begin(), followers.end(), follower), followers.end());
    if (ModelController* model = follower->modelController.Get()) model->DestroyModel();
  }
  // Entries whose humans are already gone hold no one: they go too.
  followers.clear();
}
}  // namespace game

ENGINE_REGISTER_COMPONENT(game::Team);
