/*
 * Builds text labels for the teams racing when the match starts, then updates them in LateUpdate
 * in two passes. Follow turns each team's state into texts, widths, timers and a wanted position;
 * Arrange turns those into screen boxes, lets label_placement push them apart and moves the labels
 * by the same shift. The placed boxes then decide which "+N" texts are hidden. Start must run
 * first, as nothing else creates labels, and Follow must run before Arrange in each frame.
 */
#include "presentation/leader_labels.h"

#include <algorithm>
#include <cmath>

#include "characters/leader.h"
#include "characters/team.h"
#include "collectibles/collectible.h"
#include "collectibles/collectible_manager.h"
#include "match/game_manager.h"
#include "match/match_state.h"
#include "match/rival_identity.h"
#include "platform/base/time.h"
#include "platform/render/camera.h"
#include "platform/render/text_mesh.h"
#include "platform/scene/game_object.h"
#include "platform/scene/transform.h"
#include "platform/scene/world.h"
#include "presentation/screen_labels.h"
#include "presentation/team_colors.h"
#include "presentation/team_shapes.h"
#include "stage/floor.h"
#include "stage/floor_manager.h"

namespace game {

namespace {
// A plain hyphen: every face has one.
constexpr const char* kMinus = "-";

// Follow reads the leader's transform without a check of its own, so LateUpdate must test this
// before calling it.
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

// A team that isn't racing at this moment gets no entry in labels_, and so no labels later in the
// match either.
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
    // Sized from its own count: 0.64 for the player's 0.8 and 0.44 for a rival's 0.55.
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
        // Measured once, since the tag's text is not set again after this.
        labels.tagWidth = screen_labels::LineWidth(tag.text, measured_);
        labels.tag = &tag;
      }
    }
    labels_.push_back(std::move(labels));
  }
}

void LeaderLabels::LateUpdate() {
  const bool over = MatchState::Instance().isGameOver();
  const float dt = engine::Time::deltaTime();
  arranged_.clear();
  for (Labels& labels : labels_) {
    if (over || !labels.team || !Racing(*labels.team)) {
      Hide(labels);
    } else {
      Follow(labels, dt);
      // These pointers into labels_ hold because that vector grows only in Start.
      arranged_.push_back(&labels);
    }
  }
  // Placing is for the eye alone: a run that draws nothing keeps the counts and their
  // timers current and places them on the first frame that is drawn.
  if (!engine::World::Current().drawsFrames()) return;
  const engine::Camera* camera = engine::Camera::main();
  if (camera) {
    Arrange(*camera);
  } else {
    for (Labels* labels : arranged_) PlaceAt(*labels, labels->above);
  }
}

void LeaderLabels::Arrange(const engine::Camera& camera) {
  const float width = static_cast<float>(camera.pixelWidth());
  const float height = static_cast<float>(camera.pixelHeight());
  const float shorter = std::min(width, height);
  const float margin = screenMargin * shorter;
  const label_placement::Area area = screen_labels::Usable(width, height, margin);
  screen_labels::KeptClear(keptClear_, height);
  // The player's count goes first so every rival's makes way for it; the others keep
  // their order. Rotated into place, as std::stable_partition takes a buffer each call.
  auto front = arranged_.begin();
  // With rivals A and B listed before the player, the rotation of A, B, player gives player, A, B.
  for (auto it = arranged_.begin(); it != arranged_.end(); ++it)
    if ((*it)->team->id == Team::kPlayerId) std::rotate(front++, it, it + 1);
  boxes_.clear();
  // From here on, index i means the same team in arranged_, boxes_ and wanted_, so nothing may be
  // skipped or reordered before the loop that places the labels.
  for (size_t i = 0; i < arranged_.size(); ++i) {
    Labels& labels = *arranged_[i];
    const engine::Vector3 screen = camera.WorldToScreenPoint(labels.above);
    const engine::TextMesh* count = labels.count.Get();
    const engine::TextMesh* tag = labels.tag.Get();
    label_placement::Box box{screen.x, screen.y, 0, 0, labels.team->id == Team::kPlayerId};
    labels.fit = 1;
    if (screen.z > camera.nearClipPlane && count) {
      float pixels = screen_labels::PixelsPerUnit(camera, screen.z);
      // On a screen whose shorter side is 1000 pixels, the player's count may stand 140 pixels
      // high and a rival's 140 * 0.55 / 0.8 = 96.25. A player's count that would stand 280 high
      // gets a fit of 0.5, and its box is measured with the reduced pixels. The pop is left out,
      // so a count that swells for a moment doesn't push its neighbours about.
      const float largest = largestCountLine * shorter * count->fontSize / playerCountSize;
      if (count->fontSize * pixels > largest) {
        labels.fit = largest / (count->fontSize * pixels);
        pixels *= labels.fit;
      }
      const float countSize = count->fontSize * pixels;
      float bottom = screen.y - countSize * (0.5f + screen_labels::kPlateUp);
      float top = screen.y + countSize * (0.5f + screen_labels::kPlateUp);
      float halfWidth = countSize * (labels.countWidth / 2 + screen_labels::kPlateAcross);
      // Count and tag share one box, so they move together. The box reaches up over the tag and
      // takes the wider of the two half widths.
      if (tag) {
        const float tagSize = tag->fontSize * pixels;
        top += (tagGap * pixels) + tagSize * (1 + screen_labels::kPlateUp);
        halfWidth = std::max(halfWidth, tagSize * (labels.tagWidth / 2 + screen_labels::kPlateAcross));
      }
      box = {screen.x, (bottom + top) / 2, halfWidth, (top - bottom) / 2, box.pinned};
    } else {
      box.pinned = true;  // behind the camera: nothing on screen to keep in place
    }
    boxes_.push_back(box);
  }
  // Copied before Place overwrites the boxes. Only the difference between the two is applied to a
  // label: with a tag, a box's centre lies above the count's centre, so it can't serve as the
  // count's position.
  wanted_ = boxes_;
  label_placement::Place(boxes_, area, keptClear_, labelGap * shorter, placementRoom_);
  for (size_t i = 0; i < arranged_.size(); ++i) {
    Labels& labels = *arranged_[i];
    const engine::Vector3 screen = camera.WorldToScreenPoint(labels.above);
    const float dx = boxes_[i].x - wanted_[i].x, dy = boxes_[i].y - wanted_[i].y;
    const bool moved = screen.z > camera.nearClipPlane && (dx != 0 || dy != 0);
    // The shift is made at the same depth, so the label keeps the screen size its box was measured
    // with.
    PlaceAt(labels, moved ? camera.ScreenToWorldPoint({screen.x + dx, screen.y + dy, screen.z}) : labels.above);
  }
  // Needs boxes_ as Place left them, since a label may have been moved onto or off a "+N".
  YieldWorthLabels(camera);
}

// Visibility is decided afresh on each call. Once the match is over boxes_ is empty, so nothing
// counts as covered and the texts are switched on again.
void LeaderLabels::YieldWorthLabels(const engine::Camera& camera) {
  const FloorManager* stage = MatchState::Instance().floorManager.Get();
  if (!stage) return;
  for (const engine::Handle<Floor>& floor : stage->floors) {
    const CollectibleManager* manager = floor ? floor->collectibleManager.Get() : nullptr;
    if (!manager) continue;
    for (const engine::Handle<Collectible>& human : manager->liveCollectibles()) {
      engine::TextMesh* worth = human ? human->worthLabel() : nullptr;
      if (!worth) continue;
      const engine::Vector3 screen = camera.WorldToScreenPoint(worth->transform().position());
      bool covered = false;
      if (screen.z > camera.nearClipPlane) {
        const label_placement::Box own =
            screen_labels::TextPlate(screen.x, screen.y, worth->fontSize * screen_labels::PixelsPerUnit(camera, screen.z),
                                     WorthWidth(worth->text));
        // A zero half width marks a leader behind the camera, whose box covers nothing. Plates
        // that merely touch don't count as covering.
        for (const label_placement::Box& plate : boxes_)
          covered = covered || (plate.halfWidth > 0 && std::abs(plate.x - own.x) < plate.halfWidth + own.halfWidth &&
                                std::abs(plate.y - own.y) < plate.halfHeight + own.halfHeight);
      }
      worth->SetEnabled(!covered);
    }
  }
}

float LeaderLabels::WorthWidth(const std::string& text) {
  for (const auto& [measuredText, width] : worthWidths_)
    if (measuredText == text) return width;
  return worthWidths_.emplace_back(text, screen_labels::LineWidth(text, measured_)).second;
}

// The timers stand still while a team is hidden, as only Follow advances them; Follow also
// switches the count and tag on again.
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
    // The first count seen replaces the initial -1 without a pop or a loss.
    if (labels.shown >= 0) {
      labels.sincePop = 0;
      // With lossSeconds at 1, a crowd going from 50 to 47 and half a second later to 45 shows
      // "-3", then "-5". Had the second drop come after a full second, it would show "-2".
      if (crowd < labels.shown) {
        // Humans leaving in a stream (into a wall, onto a bridge) add up on one label.
        labels.lost = labels.sinceLoss < lossSeconds ? labels.lost + labels.shown - crowd : labels.shown - crowd;
        // Cleared only after the sum above has tested it. Each further loss thus restarts the rise
        // and the fade.
        labels.sinceLoss = 0;
      }
    }
    labels.shown = crowd;
    if (engine::TextMesh* count = labels.count.Get()) {
      count->SetText(CountText(crowd, labels.shape));
      labels.countWidth = screen_labels::LineWidth(count->text, measured_);
    }
  }
  // Taken anew from the leader each time, so a shift made by Arrange never carries over into the
  // next frame.
  labels.above = team.leader->transform().position() + engine::Vector3{0, countHeight, 0};
  if (engine::TextMesh* count = labels.count.Get()) {
    count->SetEnabled(true);
    // Falls in a straight line from popScale to 1: with the defaults 1.45 at the change, 1.225
    // after 0.15 s and 1 from 0.3 s on.
    labels.pop = labels.sincePop < popSeconds ? 1 + (popScale - 1) * (1 - labels.sincePop / popSeconds) : 1;
  }
  if (engine::TextMesh* tag = labels.tag.Get()) tag->SetEnabled(true);
  if (engine::TextMesh* loss = labels.loss.Get()) {
    const bool showing = labels.sinceLoss < lossSeconds && labels.lost > 0;
    loss->SetEnabled(showing);
    if (showing) {
      const float t = labels.sinceLoss / lossSeconds;
      loss->SetText(LossText(labels.lost));
      // Fades slowly at first: halfway through, t is 0.5 and three quarters of the opacity is
      // left.
      loss->color = {lossColor.r, lossColor.g, lossColor.b, lossColor.a * (1 - t * t)};
    }
  }
}

void LeaderLabels::PlaceAt(Labels& labels, engine::Vector3 above) {
  const float fit = labels.fit;
  float countSize = 0;
  if (engine::TextMesh* count = labels.count.Get()) {
    count->transform().SetPosition(above);
    // Only the count takes the pop; tag and loss text use fit alone and so stay steady beside it.
    const float scale = labels.pop * fit;
    count->transform().SetLocalScale({scale, scale, scale});
    countSize = count->fontSize;
  }
  if (engine::TextMesh* tag = labels.tag.Get()) {
    // Offsets shrink with fit just as the texts do, which keeps the group in proportion. For a
    // rival at full size the tag's centre stands 0.275 + 0.2 + 0.21 = 0.685 above the count's.
    tag->transform().SetPosition(above + engine::Vector3{0, (countSize / 2 + tagGap + tag->fontSize / 2) * fit, 0});
    tag->transform().SetLocalScale({fit, fit, fit});
  }
  if (engine::TextMesh* loss = labels.loss.Get()) {
    const float t = labels.sinceLoss / lossSeconds;
    if (loss->enabled()) {
      loss->transform().SetPosition(above + engine::Vector3{countSize * 1.6f, lossRise * t, 0} * fit);
      loss->transform().SetLocalScale({fit, fit, fit});
    }
  }
}

}  // namespace game

// After the camera has moved for the frame, so labels are kept on the screen it shows.
ENGINE_REGISTER_COMPONENT(game::LeaderLabels, 100);
