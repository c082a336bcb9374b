#include "stage/bridge.h"

#include <algorithm>
#include <string>

#include "match/game_settings.h"
#include "match/level_manager.h"
#include "match/settings.h"
#include "platform/core/time.h"
#include "platform/core/trace.h"
#include "platform/render/material.h"
#include "platform/tween/tweens.h"
#include "stage/floor.h"

namespace game {

namespace {
constexpr float kBaseLength = 10;
constexpr float kLocalLengthMargin = 0.05f;
constexpr float kPushObjectStart = 0.5f;
constexpr float kRollStepShare = 0.1f;
constexpr float kRollStepSeconds = 0.2f;
constexpr float kRollStepDegrees = 20;
constexpr float kRollLimitShare = 0.8f;

// Level 1 is the player's alone, level 2 adds team 1, later levels take every team.
bool TakesPart(int level, int team) { return !((level == 1 && team != 0) || (level == 2 && team >= 2)); }
}  // namespace

float Bridge::previousFloorZ() const { return previousFloorDropArea ? previousFloorDropArea->position().z : 0.0f; }
float Bridge::nextFloorZ() const { return nextFloorDropArea ? nextFloorDropArea->position().z : 0.0f; }
float Bridge::timeSinceLastPop() const { return static_cast<float>(engine::Time::time() - lastPopTime); }

void Bridge::Awake() {
  previousFloor = GetComponentInParent<Floor>();
  LevelManager& match = LevelManager::Instance();
  if (!TakesPart(match.currentLevel, teamID)) {
    // The barrier stays behind and keeps the unused lane closed to everyone.
    if (engine::Collider* barrier = gandalf.Get()) barrier->transform().SetParent(nullptr, true);
    gameObject().SetActive(false);
  }
  if (!previousFloor || previousFloor->id > static_cast<int>(match.bridgeCapacities.size()) - 1) return;
  capacity = match.bridgeCapacities[previousFloor->id];
  length = kBaseLength + (static_cast<float>(capacity) / 3.0f) * 3.0f;
  localLength = length / transform().localScale().z + kLocalLengthMargin;
  if (engine::Transform* deck = bridgeFloor.Get()) {
    engine::Vector3 scale = deck->localScale();
    scale.z = localLength;
    deck->SetLocalScale(scale);
  }
  if (engine::Transform* end = nextFloorDropArea.Get()) {
    engine::Vector3 p = end->localPosition();
    p.z = localLength;
    end->SetLocalPosition(p);
  }
  if (engine::Transform* object = pushObject.Get()) {
    engine::Vector3 p = object->localPosition();
    p.z = localLength * kPushObjectStart;
    object->SetLocalPosition(p);
  }
}

void Bridge::Start() {
  const auto& colors = Settings::s->teamColors;
  const bool hasColor = teamID >= 0 && teamID < static_cast<int>(colors.size());
  if (engine::MeshRenderer* deck = floorRenderer.Get(); deck && hasColor) deck->material().SetColor(colors[teamID]);
  UpdateRemainingText();
  lastPopTime = engine::Time::time();
  if (!hasColor) return;
  if (engine::Transform* model = pushObjectModel.Get())
    if (auto* shown = model->gameObject().GetComponent<engine::MeshRenderer>()) shown->material().SetColor(colors[teamID]);
  if (engine::TextMesh* text = remainingText.Get()) text->SetColor(colors[teamID]);
}

void Bridge::Update() {
  if (timeSinceLastPop() > Settings::s->blockerPusherDropPeriod && !isOpen && shouldPop) {
    PopSinglePusher(false);
    lastPopTime = engine::Time::time();
  }
}

engine::Routine Bridge::CreateBlockerHumans() { co_await engine::NextFrame{}; }

void Bridge::AddPusher(Follower&) {}

void Bridge::PopSinglePusher(bool isAnsweringToPlayer) {
  if (idleHumans.empty()) return;
  (void)isAnsweringToPlayer;
}

void Bridge::RollOnce(bool forward) {
  engine::Transform* object = pushObject.Get();
  if (!object) return;
  const float z = object->localPosition().z;
  if (z < 0 || z > kRollLimitShare * localLength) return;
  if (rollTween.IsPlaying()) {
    ++(forward ? shouldRollForwardCount : shouldRollBackCount);
    return;
  }
  const float direction = forward ? 1.0f : -1.0f;
  engine::Trace::Event("roll_step", {{"team", teamID},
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
                    if (bridge->shouldRollForwardCount > 0) {
                      --bridge->shouldRollForwardCount;
                      bridge->RollOnce(true);
                    } else if (bridge->shouldRollBackCount > 0) {
                      --bridge->shouldRollBackCount;
                      bridge->RollOnce(false);
                    }
                  });
  if (engine::Transform* model = pushObjectModel.Get())
    engine::Tweens::LocalRotate(*model, model->localEulerAngles() + engine::Vector3{kRollStepDegrees * direction, 0, 0},
                                kRollStepSeconds)
        .SetEase(engine::Ease::InSine);
}

void Bridge::Open() {}

void Bridge::RollPushObjectOver() {}

void Bridge::UpdateRemainingText() {
  if (engine::TextMesh* text = remainingText.Get()) text->SetText(std::to_string(std::max(capacity - humanCount(), 0)));
}

void Bridge::Describe(engine::Fields<Bridge>& f) {
  f.Add("teamID", &Bridge::teamID)
      .Add("nextFloor", &Bridge::nextFloor)
      .Add("previousFloorDropArea", &Bridge::previousFloorDropArea)
      .Add("previousFloorDropDetector", &Bridge::previousFloorDropDetector)
      .Add("nextFloorDropArea", &Bridge::nextFloorDropArea)
      .Add("bridgeFloor", &Bridge::bridgeFloor)
      .Add("remainingText", &Bridge::remainingText)
      .Add("gandalf", &Bridge::gandalf)
      .Add("feedback", &Bridge::feedback)
      .Add("pushObject", &Bridge::pushObject)
      .Add("pushObjectModel", &Bridge::pushObjectModel)
      .Add("capacity", &Bridge::capacity)
      .Add("floorRenderer", &Bridge::floorRenderer);
}

}  // namespace game

ENGINE_REGISTER_COMPONENT(game::Bridge);
