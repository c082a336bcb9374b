/*
 * Stacks arriving humans up a wall until its capacity is reached, then throws later ones over onto
 * the top floor. Start prepares the segments and puts the first stack place at the tower's own
 * position. Stack raises that place by one shoulder height for each human it keeps, and the human
 * that fills the wall sets off the arrow routine. Both outcomes raise a match event and a trace
 * event.
 */
#include "stage/tower.h"

#include <algorithm>

#include "match/game_settings.h"
#include "match/match_events.h"
#include "match/match_state.h"
#include "match/race_team.h"
#include "match/settings.h"
#include "platform/base/math/random.h"
#include "platform/base/trace.h"
#include "platform/data/field_codec.h"
#include "platform/haptics/haptics.h"
#include "platform/render/material.h"
#include "platform/render/renderer.h"
#include "platform/scene/game_object.h"
#include "platform/tween/tweens.h"
#include "stage/crowd_member.h"
#include "stage/floor.h"
#include "stage/human_body.h"
#include "stage/wall_segment.h"

namespace game {

namespace {
constexpr float kArrowStepSeconds = 0.05f;
constexpr float kFirstSlideSeconds = 0.4f;
constexpr float kStackJumpHeight = 1;
constexpr float kStackJumpSeconds = 0.75f;
constexpr float kThrowJumpHeight = 2;
constexpr float kThrowSeconds = 1;
constexpr float kThrowNearest = 1.2f;
constexpr float kThrowFarthest = 2;
constexpr float kThrowSideways = 1;
constexpr float kPitchPerHuman = 0.1f;
constexpr float kPitchBase = 0.8f;
constexpr float kHighestPitch = 3;

float SurfaceOf(const engine::Handle<Floor>& floor) { return floor ? floor->transform().position().y : 0.0f; }
}  // namespace

float Tower::topFloorY() const { return SurfaceOf(topFloor); }
float Tower::bottomFloorY() const { return SurfaceOf(bottomFloor); }

void Tower::Start() {
  // Read once, so the tower has to stand in its final place by now; moving it later would leave
  // the stack place behind.
  nextStackPosition = transform().position();
  // Segments beyond the capacity are not set up, and a list shorter than the capacity is not
  // overrun.
  const int segments = std::min(capacity, static_cast<int>(walls.size()));
  for (int i = 0; i < segments; ++i)
    if (WallSegment* segment = walls[i].Get()) segment->Init(*this, i);
  for (const auto& pole : {leftPole, rightPole}) {
    if (engine::Transform* shown = pole.Get()) {
      engine::Vector3 scale = shown->localScale();
      scale.y = static_cast<float>(capacity);
      shown->SetLocalScale(scale);
    }
  }
  const auto& colors = Settings::s->teamColors;
  if (engine::MeshRenderer* pad = floorRenderer.Get(); pad && teamID >= 0 && teamID < static_cast<int>(colors.size()))
    pad->material().SetColor(colors[teamID]);
  // The tower of a team the level leaves out stays for the rules, but nothing of it is drawn.
  if (!TeamInPlay())
    for (engine::Renderer* shown : gameObject().GetComponentsInChildren<engine::Renderer>(true)) shown->SetEnabled(false);
}

// Without a match or a team to ask, the answer is yes, so the tower stays drawn; only a team whose
// object is inactive hides it.
bool Tower::TeamInPlay() const {
  const MatchState* match = MatchState::Find();
  const RaceTeam* team = match ? match->teamAt(teamID) : nullptr;
  return !team || team->gameObject().activeInHierarchy();
}

// One human gives 0.9 and ten give 1.8; from 22 on the pitch stays at 3.
float Tower::PopPitch(int stackedCount) {
  return std::clamp(static_cast<float>(stackedCount) * kPitchPerHuman + kPitchBase, 0.0f, kHighestPitch);
}

void Tower::Stack(HumanBody& human) {
  const int humansTeamId = human.teamId();
  // Checked before the human is added: with capacity 3 the third fills the wall and the fourth is
  // thrown. A thrown human never joins `humans` and leaves the stack place where it is.
  if (humanCount() >= capacity) {
    engine::Random& random = engine::Random::Shared();
    const float forward = random.Range(kThrowNearest, kThrowFarthest);
    const float sideways = random.Range(-kThrowSideways, kThrowSideways);
    // The stack place only ever rises, so its x and z are still the wall's. The landing lies 1.2
    // to 2 further along z and up to 1 to either side, at the top floor's height.
    const engine::Vector3 landing{nextStackPosition.x + sideways, topFloorY(), nextStackPosition.z + forward};
    engine::Tweens::Jump(human.transform(), landing, kThrowJumpHeight, 1, kThrowSeconds);
    human.Jump();
    if (CrowdMember* member = human.GetComponent<CrowdMember>(); member && topFloor) member->MoveToFloor(*topFloor);
    RaiseMatchEvent(MatchEventKind::ThrownUp, teamID);
    engine::Trace::Event("thrown_up", {{"team", teamID}, {"floor", topFloor ? topFloor->id : -1}});
    return;
  }
  humans.emplace_back(human);
  // The routine sets the flag as it runs and nothing in it clears the flag again, so a wall plays
  // its arrows once.
  if (!isPlayingArrowAnimations && humanCount() >= capacity) StartRoutine(TurnOnArrowAnimations());
  const int stacked = humanCount();
  const float pitch = PopPitch(stacked);
  if (stacked == 1) {
    engine::Tweens::Move(human.transform(), transform().position(), kFirstSlideSeconds);
  } else {
    engine::Tweens::Jump(human.transform(), nextStackPosition, kStackJumpHeight, 1, kStackJumpSeconds);
    human.Jump();
  }
  // The human's team decides here and in the event below, while the thrown-up event and the traces
  // carry the wall's team.
  if (humansTeamId == kPlayerTeamId) {
    engine::Haptics::Light();
  }
  RaiseMatchEvent(MatchEventKind::HumanStacked, humansTeamId, pitch);
  engine::Trace::Event("stacked", {{"team", teamID}, {"count", stacked}, {"pitch", pitch}});
  Climbed(stacked, 0);
  // Raised only after the jump has its target, so this human takes the old place and the next one
  // the place above. With a shoulder height of 0.5 the fourth human stands 1.5 above the base.
  nextStackPosition += engine::Vector3::up() * Settings::s->runnerStackShoulderHeight;
}

// Segment ids count from 1, as the stacked count does, so the first human reaches walls[0]. Ids
// outside the capacity or the list are ignored.
void Tower::Climbed(int segmentId, float delay) {
  const int index = segmentId - 1;
  if (index >= capacity || index < 0 || index >= static_cast<int>(walls.size())) return;
  if (WallSegment* segment = walls[index].Get()) segment->Climbed(delay);
}

engine::Routine Tower::TurnOnArrowAnimations() {
  isPlayingArrowAnimations = true;
  engine::Trace::Event("wall_full", {{"team", teamID}, {"count", humanCount()}});
  // The routine pauses between segments, so it walks its own copy: a change to `walls` meanwhile
  // cannot upset the loop.
  const std::vector<engine::Handle<WallSegment>> segments = walls;
  for (const auto& segment : segments) {
    if (WallSegment* shown = segment.Get()) shown->TurnOnArrowAnimations();
    co_await engine::WaitForSeconds{kArrowStepSeconds};
  }
}


// Spare segments pass, since Start and Climbed stop at the capacity; too few would leave the upper
// humans without one.
void Tower::CheckBuilt(engine::FieldReader& reader) const {
  if (static_cast<int>(walls.size()) >= capacity) return;
  engine::FieldReader::Step step(reader, "walls");
  reader.Fail("expected a wall segment for each of the " + std::to_string(capacity) + " humans of its capacity, got " +
              std::to_string(walls.size()));
}

}  // namespace game

ENGINE_REGISTER_COMPONENT(game::Tower);
