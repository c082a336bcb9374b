#pragma once
#include <string_view>

#include "platform/scene/component.h"

namespace game {

// Lets a tester force the end of a match before any leader can reach the final floor, and
// jump between levels: the script actions "win", "lose", "draw", "reload_level",
// "next_level", "previous_level", and the same on keys typed on a keyboard (W, L, D, R,
// N, P). Outcomes are ignored once the match is over, as a leader's arrival would be.
class MatchDebugControls : public engine::Component {
 public:
  // An outcome forced as a loss is credited to the first opponent.
  static constexpr int kForcedWinnerOfLoss = 1;

  void Awake() override;
  void Update() override;

  void ForceWin();
  void ForceLoss();
  void ForceDraw();
  // Changes the level by step (never below the first) and reloads the match on it.
  void JumpLevel(int step);

 private:
  // Runs the control a typed key stands for; other keys do nothing.
  void RunKey(char key);
};

}  // namespace game
