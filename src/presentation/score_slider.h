#pragma once
#include "characters/team.h"
#include "platform/base/handle.h"
#include "platform/data/fields.h"
#include "platform/scene/component.h"
#include "platform/scene/transform.h"
#include "platform/ui/rect_layout.h"

namespace game {

class Floor;
class FloorManager;
class Team;

// The race progress bar: up to four runners, one for every team of the stage, as markers
// sliding along a bar from just before the first floor to the last floor. The first runner
// is always tracked, the others while they take part; a marker whose runner is out at the
// start stays hidden.
class ScoreSlider : public engine::Component {
 public:
  // The bar's length in layout units, and how far before the first floor it starts.
  static constexpr float kBarLength = 150;
  static constexpr float kStartBeforeFirstFloor = 10;

  engine::Handle<engine::Transform> player1;
  engine::Handle<engine::Transform> player2;
  engine::Handle<engine::Transform> player3;
  engine::Handle<engine::Transform> player4;
  engine::Handle<engine::RectLayout> player1Indicatior;
  engine::Handle<engine::RectLayout> player2Indicatior;
  engine::Handle<engine::RectLayout> player3Indicatior;
  engine::Handle<engine::RectLayout> player4Indicatior;
  engine::Handle<FloorManager> floor;
  engine::Handle<Floor> firstFloor;
  engine::Handle<Floor> lastFloor;
  float firstFloorZPos = 0;
  float lastFloorZPos = 0;
  engine::Handle<engine::RectLayout> rect;
  float width = 15;
  // A runner may be given by its team instead: that team's leader is tracked. Lets an
  // interface placed as one piece name the runners of the scene it is placed in.
  engine::Handle<Team> team1;
  engine::Handle<Team> team2;
  engine::Handle<Team> team3;
  engine::Handle<Team> team4;

  void Start() override;
  void Update() override;

  // How far along the bar, in layout units, a runner at this world z shows.
  float CalculateCompletion(float zPos) const;

  ENGINE_FIELDS(player1, player2, player3, player4, player1Indicatior, player2Indicatior, player3Indicatior,
                player4Indicatior, width, team1, team2, team3, team4);
  ENGINE_FIELD_RANGES((width, 0.0f, 1000.0f));

 private:
  void Place(const engine::Handle<engine::Transform>& runner, const engine::Handle<engine::RectLayout>& marker) const;
  void PlaceWhileIn(const engine::Handle<engine::Transform>& runner, const engine::Handle<engine::RectLayout>& marker) const;
};

}  // namespace game
