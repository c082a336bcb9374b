#include "presentation/leader_labels.h"

#include <algorithm>

#include "characters/leader.h"
#include "characters/team.h"
#include "match/game_manager.h"
#include "match/match_state.h"
#include "match/rival_identity.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/core/world.h"
#include "platform/render/text_mesh.h"
#include "presentation/team_colors.h"
#include "presentation/team_shapes.h"

namespace game {

namespace {
// A plain hyphen: every face has one.
constexpr const char* kMinus = "-";

bool Racing(const Team& team) { return team.gameObject().activeInHierarchy() && team.leader; }
}  // namespace

std::string LeaderLabels::CountText(int count, const std::string& shape) {
  return shape.empty() ? std::to_string(count) : shape + " " + std::to_string(count);
}

std::string LeaderLabels::LossText(int lost) { return kMinus + std::to_string(lost); }

engine::TextMesh& LeaderLabels::AddLabel(const std::string& name, float size) {
  engine::GameObject& object = engine::World::Current().CreateObject(name, &transform());
  auto* text = object.AddComponent<engine::TextMesh>();
  text->fontSize = size;
  text->facesCamera = true;
  text->drawnOverScene = true;
  text->bold = true;
  return *text;
}

void LeaderLabels::Start() {
  const bool shapes = team_shapes::Shown();
  for (const engine::Handle<Team>& handle : MatchState::Instance().teams) {
    Team* team = handle.Get();
    if (!team || !Racing(*team)) continue;
    const bool player = team->id == Team::kPlayerId;
    Labels labels;
    labels.team = team;
    labels.shape = shapes ? team_shapes::ShapeOf(team->id) : std::string{};
    engine::Color plate = TeamColor(team->id);
    plate.a = plateOpacity;
    engine::TextMesh& count = AddLabel("CrowdCount" + std::to_string(team->id), player ? playerCountSize : rivalCountSize);
    count.color = countColor;
    count.outlineColor = countOutline;
    count.plateColor = plate;
    labels.count = &count;
    engine::TextMesh& loss = AddLabel("CrowdLoss" + std::to_string(team->id), count.fontSize * 0.8f);
    loss.color = lossColor;
    loss.outlineColor = countOutline;
    loss.SetEnabled(false);
    labels.loss = &loss;
    if (!player) {
      // Looked up, not created: a match started on its own has no search and no names.
      const auto* run = engine::World::Current().FindObjectOfType<GameManager>();
      const RivalIdentity* rival = run ? run->FoundRival(team->id) : nullptr;
      if (rival && !rival->name.empty()) {
        engine::TextMesh& tag = AddLabel("NameTag" + std::to_string(team->id), tagSize);
        tag.color = tagColor;
        tag.outlineColor = engine::Color{0, 0, 0, 0};
        tag.plateColor = tagPlate;
        tag.SetText(labels.shape.empty() ? rival->name : labels.shape + " " + rival->name);
        labels.tag = &tag;
      }
    }
    labels_.push_back(std::move(labels));
  }
}

void LeaderLabels::LateUpdate() {
  const bool over = MatchState::Instance().isGameOver();
  const float dt = engine::Time::deltaTime();
  for (Labels& labels : labels_) {
    if (over || !labels.team || !Racing(*labels.team))
      Hide(labels);
    else
      Follow(labels, dt);
  }
}

void LeaderLabels::Hide(Labels& labels) {
  for (engine::TextMesh* text : {labels.count.Get(), labels.loss.Get(), labels.tag.Get()})
    if (text) text->SetEnabled(false);
}

void LeaderLabels::Follow(Labels& labels, float dt) {
  const Team& team = *labels.team;
  const int crowd = team.noOfFollowers();
  labels.sincePop += dt;
  labels.sinceLoss += dt;
  if (crowd != labels.shown) {
    if (labels.shown >= 0) {
      labels.sincePop = 0;
      if (crowd < labels.shown) {
        // Humans leaving in a stream (into a wall, onto a bridge) add up on one label.
        labels.lost = labels.sinceLoss < lossSeconds ? labels.lost + labels.shown - crowd : labels.shown - crowd;
        labels.sinceLoss = 0;
      }
    }
    labels.shown = crowd;
    if (engine::TextMesh* count = labels.count.Get()) count->SetText(CountText(crowd, labels.shape));
  }
  const engine::Vector3 above = team.leader->transform().position() + engine::Vector3{0, countHeight, 0};
  float countSize = 0;
  if (engine::TextMesh* count = labels.count.Get()) {
    count->SetEnabled(true);
    const float pop = labels.sincePop < popSeconds ? 1 + (popScale - 1) * (1 - labels.sincePop / popSeconds) : 1;
    count->transform().SetPosition(above);
    count->transform().SetLocalScale({pop, pop, pop});
    countSize = count->fontSize;
  }
  if (engine::TextMesh* tag = labels.tag.Get()) {
    tag->SetEnabled(true);
    tag->transform().SetPosition(above + engine::Vector3{0, countSize / 2 + tagGap + tag->fontSize / 2, 0});
  }
  if (engine::TextMesh* loss = labels.loss.Get()) {
    const bool showing = labels.sinceLoss < lossSeconds && labels.lost > 0;
    loss->SetEnabled(showing);
    if (showing) {
      const float t = labels.sinceLoss / lossSeconds;
      loss->SetText(LossText(labels.lost));
      loss->color = {lossColor.r, lossColor.g, lossColor.b, lossColor.a * (1 - t * t)};
      loss->transform().SetPosition(above + engine::Vector3{countSize * 1.6f, lossRise * t, 0});
    }
  }
}

}  // namespace game

ENGINE_REGISTER_COMPONENT(game::LeaderLabels);
