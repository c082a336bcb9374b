#pragma once
#include <string>
#include <utility>
#include <vector>

#include "platform/base/handle.h"
#include "platform/base/math/color.h"
#include "platform/base/math/vector.h"
#include "platform/data/fields.h"
#include "platform/scene/component.h"
#include "platform/ui/font.h"
#include "presentation/label_placement.h"

namespace engine {
class Camera;
class TextMesh;
}

namespace game {

class Team;

// Labels over every racing leader, so a player reads the race at a glance: the size of
// its crowd on a plate of its team's colour (the player's larger), popping when it
// changes, a "-N" rising from it when humans leave the crowd, and over each rival the
// name the search found for it. The labels face the camera and stay on top of crowds.
// On the screen they keep inside the safe area, off the interface marked to keep clear
// (the switches, the progress bar, the level's pill, the tutorial line), and a rival's
// count and tag move up or aside rather than sit on another label or on those; the
// player's count keeps its place over its leader; a free human's "+N" under one of them
// is hidden until it is clear again. They listen to nothing but the teams' state and
// go away when the match ends.
class LeaderLabels : public engine::Component {
 public:
  float countHeight = 2.4f;  // above the leader's feet, world units
  float playerCountSize = 0.8f;
  float rivalCountSize = 0.55f;
  float tagSize = 0.42f;
  float tagGap = 0.2f;  // between the count's plate and the tag above it
  engine::Color countColor = engine::Color::white();
  engine::Color countOutline{0.05f, 0.06f, 0.12f, 0.9f};
  float plateOpacity = 0.9f;
  engine::Color tagColor = engine::Color::white();
  engine::Color tagPlate{0.08f, 0.09f, 0.14f, 0.72f};
  engine::Color lossColor{1, 0.35f, 0.3f, 1};
  float popSeconds = 0.3f;
  float popScale = 1.45f;
  float lossSeconds = 1;
  float lossRise = 1.2f;
  // Kept free between a label and the screen's safe edges, and between two labels, as
  // fractions of the screen's shorter side.
  float screenMargin = 0.03f;
  float labelGap = 0.01f;
  // How tall the player's count may stand on the screen, as a fraction of its shorter side;
  // a rival's in proportion to its size. A leader close to the camera (left on a floor the
  // camera has climbed past) would otherwise fill the screen with its label.
  float largestCountLine = 0.14f;

  void Start() override;
  void LateUpdate() override;

  // The text a count label shows: the crowd size, after the team's shape when shapes are on.
  static std::string CountText(int count, const std::string& shape);
  // The text of a loss label: "-" and how many left.
  static std::string LossText(int lost);

  ENGINE_FIELDS(countHeight, playerCountSize, rivalCountSize, tagSize, tagGap, countColor, countOutline, plateOpacity,
                tagColor, tagPlate, lossColor, popSeconds, popScale, lossSeconds, lossRise,
                screenMargin, labelGap, largestCountLine);
  ENGINE_FIELD_RANGES((countHeight, 0.0f, 20.0f), (playerCountSize, 0.01f, 10.0f), (rivalCountSize, 0.01f, 10.0f), (tagSize, 0.01f, 10.0f), (tagGap, 0.0f, 10.0f), (plateOpacity, 0.0f, 1.0f), (popSeconds, 0.01f, 10.0f), (popScale, 0.1f, 10.0f), (lossSeconds, 0.01f, 10.0f), (lossRise, 0.0f, 20.0f), (screenMargin, 0.0f, 0.5f), (labelGap, 0.0f, 0.5f), (largestCountLine, 0.01f, 1.0f));

 private:
  struct Labels {
    engine::Handle<Team> team;
    engine::Handle<engine::TextMesh> count;
    engine::Handle<engine::TextMesh> loss;
    engine::Handle<engine::TextMesh> tag;
    std::string shape;
    // Text widths in lines (a line is fontSize high), measured when the text changes.
    float countWidth = 0;
    float tagWidth = 0;
    engine::Vector3 above;  // where the count stands before it is kept on screen
    float pop = 1;          // the count's scale while it pops
    float fit = 1;          // the labels' scale that keeps them within their largest size
    int shown = -1;
    int lost = 0;
    float sincePop = 1e9f;
    float sinceLoss = 1e9f;
  };

  engine::TextMesh& AddLabel(const std::string& name, float size);
  void Follow(Labels& labels, float dt);
  void Hide(Labels& labels);
  // Moves the shown labels so they stay on screen and apart, then places them.
  void Arrange(const engine::Camera& camera);
  void PlaceAt(Labels& labels, engine::Vector3 count);
  // Hides a free human's "+N" while a placed count or tag covers it, shows it again after.
  void YieldWorthLabels(const engine::Camera& camera);
  // How wide a "+N" text is, in lines: measured once for each text, as a free human's
  // worth never changes and a handful of texts serve every one.
  float WorthWidth(const std::string& text);

  std::vector<Labels> labels_;
  // Kept between frames so a settled frame allocates nothing.
  std::vector<Labels*> arranged_;
  std::vector<label_placement::Box> boxes_;
  std::vector<label_placement::Box> wanted_;
  std::vector<label_placement::Area> keptClear_;
  label_placement::Room placementRoom_;
  engine::Font::Layout measured_;  // room for measuring a text's width
  std::vector<std::pair<std::string, float>> worthWidths_;
};

}  // namespace game
