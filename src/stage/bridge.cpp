/*
 * Runs a team's bridge as a tug of war that ends in a one-way opening. Awake sizes the deck for
 * the level, and CreateBlockerHumans must then fill idleHumans before pushers come. From there a
 * human moves between lists: idleHumans to blockerHumans by timer or in answer to a pusher, while
 * AddPusher fills pusherHumans. Arrival callbacks of the walking tweens turn into roll steps or
 * into the opening. SetPhase chains the end: RolledOver crushes the blockers and rolls the drum,
 * whose tween then enters Open, which releases, hides and destroys the pushers. Callbacks hold
 * handles, because people and bridge can be gone when they fire.
 */
#include "stage/bridge.h"

#include <algorithm>
#include <string>

#include "collectibles/collectible_manager.h"
#include "match/game_settings.h"
#include "match/level_plan.h"
#include "match/match_events.h"
#include "match/match_state.h"
#include "match/race_layers.h"
#include "match/race_team.h"
#include "match/settings.h"
#include "platform/animation/animator.h"
#include "platform/base/time.h"
#include "platform/base/trace.h"
#include "platform/data/scene_loader.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/physics.h"
#include "platform/render/material.h"
#include "platform/render/particle_system.h"
#include "platform/render/renderer.h"
#include "platform/render/skinned_mesh_renderer.h"
#include "platform/scene/world.h"
#include "platform/tween/tweens.h"
#include "stage/crowd_member.h"
#include "stage/floor.h"
#include "stage/human_body.h"
#include "stage/pusher.h"

namespace game {

namespace {
// The human model's animator parameters, interned once.
const engine::InternedName kIsRunning = engine::InternedName::Of("isRunning");
const engine::InternedName kIsPushing = engine::InternedName::Of("isPushing");
constexpr float kBaseLength = 10;
// Added after the division by the bridge's scale, so it is in local units and stretches the deck
// slightly beyond its exact length.
constexpr float kLocalLengthMargin = 0.05f;
// The start, step and limit of the push object are shares of localLength, so a longer bridge takes
// bigger steps but the same number: from 0.5, five steps of 0.1 back reach the near end.
constexpr float kPushObjectStart = 0.5f;
constexpr float kRollStepShare = 0.1f;
constexpr float kRollStepSeconds = 0.2f;
constexpr float kRollStepDegrees = 20;
constexpr float kRollLimitShare = 0.8f;
// From the furthest the push object rolls back out of the deck to where a leader lines
// up: the push object's radius, a leader's and room to spare.
constexpr float kApproachClearance = 1.5f;
constexpr float kRollOverSeconds = 1.5f;
constexpr float kRollOverDegrees = 179;
constexpr engine::Vector3 kFlatModelEuler{90, 0, 90};
constexpr float kFlattenDelay = 0.15f;
constexpr float kFlattenSeconds = 0.15f;
constexpr float kFlatScaleY = 0.1f;
constexpr float kPusherRollOverAnimatorSpeed = 3;
constexpr float kReleasedAnimatorSpeed = 2;
constexpr float kCrushRowSeconds = 0.2f;
constexpr int kRowWidth = 3;
constexpr float kColumnSpacing = 0.8f;
constexpr float kRowSpacing = 0.9f;
constexpr float kBlockerCreateSeconds = 0.1f;
constexpr float kBlockerScale = 0.33f;
constexpr float kBlockerGrowSeconds = 0.15f;
constexpr float kPopInFromShare = 0.01f;
constexpr float kSentBlockerGrowth = 1.05f;
// A blocker sent in answer sets off in the same call as its pusher, so at 1.6 against 1.5 seconds
// it arrives just after the pusher's own step has been asked for.
constexpr float kBlockerWalkSeconds = 1.6f;
constexpr float kPusherWalkSeconds = 1.5f;
constexpr float kPusherTurnSeconds = 0.5f;
constexpr float kInactiveOutline = 1;
constexpr float kActiveOutline = 6;
constexpr float kActivateColorSeconds = 0.25f;

// Rows of three across the bridge: blockers in front of the push object, pushers behind.
engine::Vector3 PlaceOffset(int index, float rowDirection) {
  // Index 4 gives column 1 and row 1: x is -0.8 + 0.8 = 0 and z is 1.8 times rowDirection. Row 0
  // already stands 0.9 away, so nobody is placed inside the push object's centre line.
  const int column = index % kRowWidth;
  const int row = index / kRowWidth;
  return {-kColumnSpacing + kColumnSpacing * static_cast<float>(column), 0,
          rowDirection * (kRowSpacing + kRowSpacing * static_cast<float>(row))};
}
}  // namespace

// Without a drop area this gives 0, which a caller can't tell from an area that lies at z 0.
float Bridge::previousFloorZ() const { return previousFloorDropArea ? previousFloorDropArea->position().z : 0.0f; }
float Bridge::nextFloorZ() const { return nextFloorDropArea ? nextFloorDropArea->position().z : 0.0f; }
int Bridge::floorId() const { return previousFloor ? previousFloor->id : -1; }
// Subtracted as double and narrowed only afterwards, so the short difference stays exact however
// long the game has run.
float Bridge::timeSinceLastPop() const { return static_cast<float>(engine::Time::time() - lastPopTime); }

void Bridge::Awake() {
  // Taken before anything moves the intake: KeepTheIntakeInFrontOfThePushObject measures each
  // shift from this place, so a wrong home would offset the intake for the whole match.
  if (const engine::Collider* intake = previousFloorDropDetector.Get()) intakeHome_ = intake->transform().localPosition();
  previousFloor = GetComponentInParent<Floor>();
  MatchState& match = MatchState::Instance();
  if (!level_plan::TeamRacesAt(match.currentLevel, teamID)) {
    // The barrier stays behind and keeps the unused lane closed to everyone, unseen: the
    // level leaves the lane out.
    if (engine::Collider* barrier = gandalf.Get()) {
      // Must come before the bridge's own object is switched off below; still a child, the barrier
      // would go inactive with it and the lane would stand open.
      barrier->transform().SetParent(nullptr, true);
      for (engine::Renderer* shown : barrier->gameObject().GetComponentsInChildren<engine::Renderer>(true))
        shown->SetEnabled(false);
    }
    gameObject().SetActive(false);
  }
  // The floor's id is the index into bridgeCapacities. A floor beyond the list keeps the capacity
  // and the placing set in the scene, and length and localLength stay 0.
  if (!previousFloor || previousFloor->id > static_cast<int>(match.bridgeCapacities.size()) - 1) return;
  capacity = match.bridgeCapacities[previousFloor->id];
  // One unit for each blocker on top of the base. The division is in float, so an unfinished row
  // counts by its share: capacity 10 gives 20, capacity 7 gives 17.
  length = kBaseLength + (static_cast<float>(capacity) / 3.0f) * 3.0f;
  // Length is in world units while the parts below are placed in the bridge's own space, hence the
  // division: length 20 under a z scale of 2 gives 10.05.
  localLength = length / transform().localScale().z + kLocalLengthMargin;
  if (engine::Transform* deck = bridgeFloor.Get()) {
    engine::Vector3 scale = deck->localScale();
    scale.z = localLength;
    deck->SetLocalScale(scale);
  }
  // The far end follows the deck, and with it the spot where CreateBlockerHumans lines up the
  // blockers, so this has to be done before that routine starts.
  if (engine::Transform* end = nextFloorDropArea.Get()) {
    engine::Vector3 p = end->localPosition();
    p.z = localLength;
    end->SetLocalPosition(p);
  }
  // The contest begins in the middle: with localLength 20.05 the push object starts at 10.025.
  if (engine::Transform* object = pushObject.Get()) {
    engine::Vector3 p = object->localPosition();
    p.z = localLength * kPushObjectStart;
    object->SetLocalPosition(p);
  }
}

void Bridge::Start() {
  const auto& colors = Settings::s->teamColors;
  // A team id outside the colour list leaves the scene's own colours; the index is checked once
  // here for the uses below.
  const bool hasColor = teamID >= 0 && teamID < static_cast<int>(colors.size());
  if (engine::MeshRenderer* deck = floorRenderer.Get(); deck && hasColor) deck->material().SetColor(colors[teamID]);
  UpdateRemainingText();
  // Counts the first drop period from now; left at 0, the time already played before this stage
  // would send a blocker at once.
  lastPopTime = engine::Time::time();
  if (hasColor) {
    // The push object's look may stand beside its model rather than under it.
    if (engine::Transform* object = pushObject.Get())
      for (auto* shown : object->gameObject().GetComponentsInChildren<engine::MeshRenderer>(true))
        shown->material().SetColor(colors[teamID]);
    if (engine::TextMesh* text = remainingText.Get()) text->SetColor(colors[teamID]);
  }
  // The leader may pass from the start, whereas its crowd waits for StartRollingOver.
  LetOwnLeaderThrough();
}

// Null both without a match state and when the match has no such team, so callers check just the
// one result.
const RaceTeam* Bridge::ownTeam() const {
  const MatchState* match = MatchState::Find();
  return match ? match->teamAt(teamID) : nullptr;
}

// Exempts the colliders that body has at the time of the call, inactive ones included, from this
// one barrier; it stays solid for others.
void Bridge::LetThroughTheGate(engine::GameObject& body) {
  engine::Collider* barrier = gandalf.Get();
  if (!barrier) return;
  // Every collider, not only the movement capsule: the crowd capsule would stop it at the
  // gate just the same.
  body.ForEachComponentInChildren<engine::Collider>(
      true, [barrier](engine::Collider* part) { engine::Physics::IgnoreCollision(*part, *barrier); });
}

void Bridge::LetOwnLeaderThrough() {
  const RaceTeam* own = ownTeam();
  if (engine::GameObject* leader = own ? own->leaderObject() : nullptr) LetThroughTheGate(*leader);
}

void Bridge::LetOwnCrowdThrough() {
  // Held at the gate, the crowd pressed after its leader crossing the deck and pinned any
  // other leader standing in the lane's mouth against the gate until its leader arrived.
  // Let through, it trails its leader over the deck and is dropped on arrival as before.
  const RaceTeam* own = ownTeam();
  if (!own) return;
  for (int i = 0; i < own->crowdSize(); ++i)
    if (engine::GameObject* crowd = own->crowdObject(i)) LetThroughTheGate(*crowd);
}

void Bridge::Update() {
  // The timer works only while shouldPop is set and the bridge isn't open. Blockers sent in answer
  // by AddPusher leave lastPopTime alone, so they don't delay the next timed one.
  if (timeSinceLastPop() > Settings::s->blockerPusherDropPeriod && !isOpen() && shouldPop) {
    // False marks this blocker as attacking: on arrival it rolls the push object back one step.
    PopSinglePusher(false);
    lastPopTime = engine::Time::time();
  }
  KeepTheIntakeInFrontOfThePushObject();
}

void Bridge::KeepTheIntakeInFrontOfThePushObject() {
  engine::Collider* intake = previousFloorDropDetector.Get();
  const engine::Transform* object = pushObject.Get();
  // Once open, the intake is switched off, so there is nothing left to keep in place.
  if (!intake || !object || isOpen()) return;
  // Rolled back out of the deck, the push object stands over the intake's near part: a
  // leader it stops keeps its crowd, which settles 2 behind it, short of the intake.
  const float out = std::max(0.0f, -object->localPosition().z);
  // Worked out from the home place, not the current one, so repeated frames don't add up: a push
  // object at z -1.2 puts the intake 1.2 back, and at z 0 or more it is home again.
  const engine::Vector3 place = intakeHome_ + engine::Vector3::back() * out;
  // Compared first, so that a resting intake isn't moved each frame.
  if (intake->transform().localPosition() != place) intake->transform().SetLocalPosition(place);
}

int Bridge::pushersToOpen() const {
  if (isOpen()) return 0;
  // With capacity 4: two pushers give 4, and four pushers in the Opening phase give 4 as well.
  // Four that aren't in that phase give 5 on the next line, since another arrival is needed.
  if (shouldOpen()) return humanCount();
  return humanCount() < capacity ? capacity : humanCount() + 1;
}

engine::Vector3 Bridge::approachPoint() const {
  // One roll step from the near end is as far back as the push object goes.
  const float clearOfThePushObject = kRollStepShare * localLength + kApproachClearance;
  // The larger depth wins. At localLength 20.05 the push object needs 2.005 + 1.5 = 3.505, so an
  // approachDepth of 2 is overruled and one of 5 is kept.
  return transform().position() + engine::Vector3::back() * std::max(approachDepth, clearOfThePushObject);
}

engine::Vector3 Bridge::BlockerPlace(int index) { return PlaceOffset(index, 1); }
engine::Vector3 Bridge::PusherPlace(int index) { return PlaceOffset(index, -1); }

engine::Routine Bridge::CreateBlockerHumans() {
  // Held by handle: the floor runs this routine, and the bridge may go first.
  const engine::Handle<Bridge> self(this);
  const engine::Vector3 start =
      (nextFloorDropArea ? nextFloorDropArea->position() : transform().position()) + engine::Vector3{kColumnSpacing, 0, 0};
  const engine::Quaternion facingBack = engine::Quaternion::LookRotation(engine::Vector3::back(), engine::Vector3::up());
  // Read once before the first wait, so a later change of capacity can't alter how many are made.
  const int count = capacity;
  for (int i = 0; i < count; ++i) {
    // Looked up again on each pass, because the wait at the end of the loop gives the bridge time
    // to disappear.
    Bridge* bridge = self.Get();
    if (!bridge) co_return;
    // The waiting rows grow from the far end back towards the player's side. Index 4 stands at 0.8
    // - 0.8 = 0 across and 0.9 back from the first row.
    const engine::Vector3 place =
        start + engine::Vector3{-kColumnSpacing * static_cast<float>(i % kRowWidth), 0,
                                -kRowSpacing * static_cast<float>(i / kRowWidth)};
    engine::GameObject* clone = engine::Instantiate(Settings::s->runnerPrefab, nullptr, place, facingBack);
    if (!clone) co_return;
    if (HumanBody* model = clone->GetComponent<HumanBody>()) {
      model->SetLayerTo(RaceLayers::Get().onPlatform);
      model->SetVisuals(Settings::s->inactivePusherColor, kInactiveOutline, 0);
      model->SetState(HumanBody::State::Idle);
      // Creation order is kept here, and PopSinglePusher takes from the back, so the blockers of
      // the last row, nearest the push object, go first.
      bridge->idleHumans.emplace_back(*model);
    }
    if (CrowdMember* member = clone->GetComponent<CrowdMember>()) {
      member->SetEnabled(false);
      // Its crowd capsule too: a blocker is in nobody's crowd and must not shove the crowds
      // and leaders that pass it.
      if (engine::CapsuleCollider* crowd = member->crowdCapsule()) crowd->gameObject().SetLayer(RaceLayers::Get().onPlatform);
    }
    // A blocker stands where the bridge puts it: its layer meets no ground to stand on.
    if (auto* body = clone->GetComponent<engine::Rigidbody>()) body->SetConstraints(engine::RigidbodyConstraints::FreezeAll);
    // From nearly nothing rather than nothing, so its colliders keep a shape to test.
    clone->transform().SetLocalScale(engine::Vector3::one() * (kBlockerScale * kPopInFromShare));
    clone->transform().SetParent(&bridge->transform(), true);
    engine::Tweens::Scale(clone->transform(), kBlockerScale, kBlockerGrowSeconds).SetEase(engine::Ease::OutBounce);
    engine::Trace::Event("blocker_created", {{"team", bridge->teamID}, {"index", i}});
    // Spaces the blockers out: a capacity of 10 takes about a second to fill.
    co_await engine::WaitForSeconds{kBlockerCreateSeconds};
  }
  co_await engine::NextFrame{};
}

// Counts the follower as a pusher at once, though it arrives only 1.5 seconds later; text, answer
// and phase all go by the count, while rolling waits for the arrival.
void Bridge::AddPusher(CrowdMember& follower) {
  engine::Transform* object = pushObject.Get();
  HumanBody* model = follower.body();
  if (!object || !model) return;
  // Read before the follower is added, so the first pusher gets place 0.
  const int index = humanCount();
  const engine::Vector3 world = object->position() + PusherPlace(index);
  pusherHumans.emplace_back(*model);
  model->SetState(HumanBody::State::Moving);
  model->movingToBridge = true;
  engine::Transform& human = follower.transform();
  engine::Tweens::Rotate(human, engine::Vector3::zero(), kPusherTurnSeconds);
  human.SetParent(object, true);
  const engine::Handle<Bridge> self(this);
  const engine::Handle<HumanBody> arriving(model);
  // The goal is turned into the push object's own space, so the human still ends at its place if
  // the push object rolls while it walks.
  engine::Tweens::LocalMove(human, object->InverseTransformPoint(world), kPusherWalkSeconds).OnComplete([self, arriving] {
    if (Bridge* bridge = self.Get()) bridge->OnPusherArrived(arriving);
  });
  UpdateRemainingText();
  engine::Trace::Event("pusher_added", {{"team", teamID}, {"floor", floorId()}, {"count", humanCount()}});
  // Has an effect for the first pusher only; SetPhase ignores it in later phases.
  SetPhase(Phase::Contested);
  // Keeps the blockers sent out level with the pushers while some still wait. If the timer has
  // already sent more, no answer is needed.
  if (blockerHumanCount() < humanCount()) PopSinglePusher(true);
  // Comes after the answer above, which may have just sent the last blocker. With capacity 4 and
  // no timed blockers, the fourth pusher draws out the fourth blocker and the phase becomes
  // Opening.
  if (idleHumanCount() == 0 && humanCount() >= blockerHumanCount()) SetPhase(Phase::Opening);
}

void Bridge::OnPusherArrived(engine::Handle<HumanBody> human) {
  HumanBody* model = human.Get();
  if (!model) return;
  if (Pusher* pushing = model->GetComponent<Pusher>()) pushing->Activate();
  RaiseMatchEvent(MatchEventKind::PusherJoined, teamID);
  engine::Trace::Event("pusher_arrived",
                       {{"team", teamID}, {"floor", floorId()}, {"open", isOpen()}, {"opens", phase == Phase::Opening}});
  // A pusher that was still walking when another opened the bridge has nothing left to push.
  if (isOpen()) return;
  // It need not be the last one added: whichever pusher arrives first after the phase became
  // Opening opens the bridge.
  if (shouldOpen())
    Open();
  else
    RollOnce(true);
}

void Bridge::PopSinglePusher(bool isAnsweringToPlayer) {
  if (idleHumans.empty()) return;
  const engine::Handle<HumanBody> newest = idleHumans.back();
  // A live blocker is taken off the list by MoveToBlockerPosition. A handle whose human is gone is
  // just removed, and that call sends nobody.
  if (HumanBody* model = newest.Get()) {
    MoveToBlockerPosition(*model, isAnsweringToPlayer);
  } else {
    idleHumans.pop_back();
  }
}

void Bridge::MoveToBlockerPosition(HumanBody& human, bool isAnsweringToPlayer) {
  const auto waiting = std::find(idleHumans.begin(), idleHumans.end(), engine::Handle<HumanBody>(human));
  if (waiting == idleHumans.end()) return;
  idleHumans.erase(waiting);
  engine::Transform* object = pushObject.Get();
  if (!object) return;
  // The count doesn't include this human yet, so it is the index of its own place; adding it to
  // blockerHumans before this line would leave the first place empty.
  const engine::Vector3 world = object->position() + BlockerPlace(blockerHumanCount());
  human.SetLayerTo(RaceLayers::Get().onPlatform);
  if (engine::Animator* animation = human.animator.Get()) animation->SetBool(kIsRunning, true);
  if (CrowdMember* member = human.GetComponent<CrowdMember>()) member->SetEnabled(false);
  engine::Transform& body = human.transform();
  body.SetParent(object, true);
  engine::Tweens::Scale(body, body.localScale() * kSentBlockerGrowth, kBlockerGrowSeconds).SetEase(engine::Ease::OutBounce);
  const engine::Handle<Bridge> self(this);
  const engine::Handle<HumanBody> walking(human);
  engine::Tweens::LocalMove(body, object->InverseTransformPoint(world), kBlockerWalkSeconds)
      .OnComplete([self, walking, isAnsweringToPlayer] {
        HumanBody* model = walking.Get();
        Bridge* bridge = self.Get();
        if (!model || !bridge) return;
        model->SetState(HumanBody::State::Pushing);
        if (engine::Animator* animation = model->animator.Get()) animation->SetBool(kIsPushing, true);
        engine::Trace::Event("blocker_arrived",
                             {{"team", bridge->teamID}, {"floor", bridge->floorId()}, {"answer", isAnsweringToPlayer}});
        // An answering blocker only takes its place, so the step its pusher wins isn't undone at
        // once.
        if (!isAnsweringToPlayer) bridge->RollOnce(false);
      });
  blockerHumans.emplace_back(human);
  human.SetVisuals(Settings::s->activatedPusherColor, kActiveOutline, kActivateColorSeconds);
  engine::Trace::Event("blocker_sent", {{"team", teamID},
                                       {"floor", floorId()},
                                       {"answer", isAnsweringToPlayer},
                                       {"waiting", idleHumanCount()}});
}

void Bridge::RollOnce(bool forward) {
  engine::Transform* object = pushObject.Get();
  if (!object) return;
  const float z = object->localPosition().z;
  // Checked before queueing, so a request outside this range is dropped, not kept for later. At
  // localLength 20.05 steps start between 0 and 16.04; the one starting at the near end carries
  // the push object out of the deck.
  if (z < 0 || z > kRollLimitShare * localLength) return;
  if (rollTween.IsPlaying()) {
    // Steps asked for during a step are counted by direction, as a second tween on the same z
    // would fight the first.
    ++(forward ? shouldRollForwardCount : shouldRollBackCount);
    return;
  }
  const float direction = forward ? 1.0f : -1.0f;
  engine::Trace::Event("roll_step", {{"team", teamID},
                                     {"floor", floorId()},
                                     {"direction", forward ? "forward" : "back"},
                                     {"queuedForward", shouldRollForwardCount},
                                     {"queuedBack", shouldRollBackCount}});
  const engine::Handle<Bridge> self(this);
  rollTween = engine::Tweens::MoveZ(*object, object->position().z + direction * kRollStepShare * localLength,
                                    kRollStepSeconds)
                  .SetEase(engine::Ease::InSine)
                  .OnComplete([self] {
                    Bridge* bridge = self.Get();
                    if (!bridge) return;
                    // Queued forward steps are used up before those back; each step started here
                    // comes back to this callback, which works the counts down one at a time.
                    if (bridge->shouldRollForwardCount > 0) {
                      --bridge->shouldRollForwardCount;
                      bridge->RollOnce(true);
                    } else if (bridge->shouldRollBackCount > 0) {
                      --bridge->shouldRollBackCount;
                      bridge->RollOnce(false);
                    }
                  });
  // Turns the model by 20 degrees over the same time as the move, so it seems to roll rather than
  // slide.
  if (engine::Transform* model = pushObjectModel.Get())
    engine::Tweens::LocalRotate(*model, model->localEulerAngles() + engine::Vector3{kRollStepDegrees * direction, 0, 0},
                                kRollStepSeconds)
        .SetEase(engine::Ease::InSine);
}

void Bridge::Open() { SetPhase(Phase::RolledOver); }

// Not traced: the moves of each phase are traced where they happen, as they always were.
void Bridge::SetPhase(Phase next) {
  // Makes repeated calls harmless: a second Open can't crush the blockers twice. Phases may be
  // skipped, and then only the entry of the phase reached is run.
  if (next <= phase) return;
  // Set before the entry runs, so code called from there already sees isOpen() as true.
  phase = next;
  switch (next) {
    case Phase::RolledOver:
      StartRollingOver();
      break;
    case Phase::Open:
      OnRolledOver();
      break;
    case Phase::Closed:
    case Phase::Contested:
    case Phase::Opening:
      break;
  }
}

void Bridge::StartRollingOver() {
  LetOwnCrowdThrough();
  // No further followers should be taken in once the outcome is settled.
  if (engine::Collider* intake = previousFloorDropDetector.Get()) intake->SetEnabled(false);
  engine::Transform* object = pushObject.Get();
  for (const auto& pusher : pusherHumans)
    if (HumanBody* model = pusher.Get(); model && object) model->transform().SetParent(object, true);
  engine::Trace::Event("bridge_opened", {{"team", teamID},
                                        {"floor", floorId()},
                                        {"pushers", humanCount()},
                                        {"blockers", blockerHumanCount()}});
  RollPushObjectOver();
  for (int i = 0; i < blockerHumanCount(); ++i) {
    if (HumanBody* blocker = blockerHumans[i].Get()) {
      // One delay per row, in step with the drum: blockers 0 to 2 wait 0.2 seconds, 3 to 5 wait
      // 0.4.
      const float delay = static_cast<float>(i / kRowWidth + 1) * kCrushRowSeconds;
      StartRoutine(blocker->Crush(delay));
      // Started by the first blocker of a row alone, so a row of three raises one event and not
      // three.
      if (i % kRowWidth == 0) StartRoutine(TellRowCrushed(delay));
      engine::Trace::Event("crushed", {{"team", teamID}, {"index", i}, {"delay", delay}});
    }
  }
  if (engine::TextMesh* text = remainingText.Get()) text->SetEnabled(false);
}

engine::Routine Bridge::TellRowCrushed(float delay) {
  co_await engine::WaitForSeconds{delay};
  RaiseMatchEvent(MatchEventKind::BlockerCrushed, teamID);
}

void Bridge::RollPushObjectOver() {
  // An unfinished roll step moves the same push object and has to go before the long roll starts.
  if (rollTween.IsActive()) {
    rollTween.Pause();
    rollTween.Kill(false);
  }
  for (const auto& pusher : pusherHumans)
    if (HumanBody* model = pusher.Get())
      if (engine::Animator* animation = model->animator.Get()) animation->SetSpeed(kPusherRollOverAnimatorSpeed);
  RaiseMatchEvent(MatchEventKind::DrumRolling, teamID);
  engine::Transform* object = pushObject.Get();
  if (!object) return;
  const engine::Handle<Bridge> self(this);
  // The end of this tween is what enters the Open phase, so the release of the pushers hangs on
  // it.
  engine::Tweens::LocalMoveZ(*object, localLength, kRollOverSeconds).SetEase(engine::Ease::InSine).OnComplete([self] {
    if (Bridge* bridge = self.Get()) bridge->SetPhase(Phase::Open);
  });
  if (engine::Transform* model = pushObjectModel.Get()) {
    const engine::Handle<engine::Transform> rolling(model);
    engine::Tweens::LocalRotate(*model, model->localEulerAngles() + engine::Vector3{kRollOverDegrees, 0, 0}, kRollOverSeconds)
        .OnComplete([rolling] {
          // The model is set to a fixed pose, because its angle after the roll depends on how many
          // steps went before; the flattening needs it lying one known way.
          if (engine::Transform* shown = rolling.Get()) shown->SetEulerAngles(kFlatModelEuler);
        });
  }
  if (previousFloor)
    if (CollectibleManager* collectibles = previousFloor->collectibleManager.Get()) collectibles->RemoveTeam(teamID);
}

void Bridge::OnRolledOver() {
  const RaceTeam* own = ownTeam();
  engine::Transform* leadersParent = nullptr;
  if (engine::GameObject* leader = own ? own->leaderObject() : nullptr) leadersParent = leader->transform().parent();
  for (const auto& pusher : pusherHumans) {
    HumanBody* model = pusher.Get();
    if (!model) continue;
    // Taken off the push object before it is flattened below; as its children the pushers would be
    // squashed too. They join whatever the leader is under.
    model->transform().SetParent(leadersParent, true);
    if (engine::Animator* animation = model->animator.Get()) animation->SetBool(kIsPushing, false);
    model->SetState(HumanBody::State::Idle);
    if (engine::Animator* animation = model->animator.Get()) animation->SetSpeed(kReleasedAnimatorSpeed);
  }
  if (teamID == kPlayerTeamId) {
    if (engine::GameObject* shown = feedback.Get()) shown->SetActive(true);
  }
  RaiseMatchEvent(MatchEventKind::BridgeOpened, teamID);
  engine::Trace::Event("bridge_rolled_over", {{"team", teamID}});
  engine::Transform* object = pushObject.Get();
  if (!object) return;
  const engine::Handle<Bridge> self(this);
  // Flattening begins 0.15 seconds after the roll and takes another 0.15; the collider changes and
  // the pushers pop only then.
  engine::Tweens::ScaleY(*object, kFlatScaleY, kFlattenSeconds)
      .SetDelay(kFlattenDelay)
      .SetEase(engine::Ease::OutBounce)
      .OnComplete([self] {
        Bridge* bridge = self.Get();
        if (!bridge) return;
        // As a trigger the flattened drum no longer blocks those who walk over the deck.
        if (engine::Transform* model = bridge->pushObjectModel.Get())
          if (auto* blocking = model->gameObject().GetComponent<engine::Collider>()) blocking->SetTrigger(true);
        bridge->StartRoutine(bridge->PopPushers());
      });
}

engine::Routine Bridge::PopPushers() {
  const auto& colors = Settings::s->teamColors;
  std::vector<engine::Handle<HumanBody>> popped;
  // A copy, because the loop waits between pushers and a change to pusherHumans meanwhile would
  // spoil the iteration. The member itself isn't emptied, so humanCount() still includes those
  // destroyed and its handles must be checked.
  const std::vector<engine::Handle<HumanBody>> pushers = pusherHumans;
  for (const auto& pusher : pushers) {
    HumanBody* model = pusher.Get();
    if (!model) continue;
    if (engine::GameObject* puff = model->crushParticles.Get()) {
      puff->SetActive(true);
      // A human without a team of its own takes the bridge's colour for its puff.
      const int team = model->teamId() >= 0 ? model->teamId() : teamID;
      if (auto* particles = puff->GetComponent<engine::ParticleSystem>(); particles && team >= 0 &&
                                                                             team < static_cast<int>(colors.size()))
        particles->material().SetColor(colors[team]);
    }
    if (engine::SkinnedMeshRenderer* body = model->skinnedMeshRenderer.Get()) body->SetEnabled(false);
    popped.push_back(pusher);
    // One pusher is hidden per frame, so the group vanishes one after another; they are destroyed
    // together after the loop.
    co_await engine::EndOfFrame{};
  }
  for (const auto& pusher : popped)
    if (HumanBody* model = pusher.Get()) engine::World::Current().Destroy(*model);
  co_await engine::NextFrame{};
}

void Bridge::UpdateRemainingText() {
  // Held at 0 when there are more pushers than capacity: with capacity 4, one pusher shows 3 and
  // five show 0.
  if (engine::TextMesh* text = remainingText.Get()) text->SetText(std::to_string(std::max(capacity - humanCount(), 0)));
}


}  // namespace game

ENGINE_REGISTER_COMPONENT(game::Bridge);
