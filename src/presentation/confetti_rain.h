#pragma once
#include <vector>

#include "platform/base/math/color.h"
#include "platform/base/math/random.h"
#include "platform/base/math/vector.h"
#include "platform/data/fields.h"
#include "platform/ui/ui_element.h"

namespace game {

// A shower of paper confetti over the screen interface: from the moment its object comes
// on, pieces fall from above its rectangle for showerSeconds, fluttering and drifting,
// each in one of the colours. Drawn as flat quads so it looks the same whatever the
// camera does; presses go through it.
class ConfettiRain : public engine::UiGraphic {
 public:
  float showerSeconds = 4;
  int piecesPerSecond = 60;
  // Canvas units: the size of one piece and how fast pieces fall.
  engine::Vector2 pieceSize{26, 14};
  engine::Vector2 fallSpeed{380, 620};
  float sway = 90;
  std::vector<engine::Color> colors;

  int pieceCount() const { return static_cast<int>(pieces_.size()); }
  bool isRaining() const { return elapsed_ < showerSeconds; }

  ConfettiRain() { raycastTarget = false; }
  void OnEnable() override;
  void Update() override;
  void Draw(engine::UiDrawList& list, const engine::UiRect& rect, float pixelsPerUnit) const override;

  ENGINE_FIELDS(showerSeconds, piecesPerSecond, pieceSize, fallSpeed, sway, colors, raycastTarget);
  ENGINE_FIELD_RANGES((showerSeconds, 0.0f, 60.0f), (piecesPerSecond, 0, 1000), (sway, 0.0f, 1000.0f));

 private:
  // Position in fractions of the rectangle's width and canvas units below its top edge.
  struct Piece {
    float x = 0;
    float depth = 0;
    float speed = 0;
    float phase = 0;
    float spin = 0;
    int color = 0;
  };
  void Spawn(float startDepth);

  std::vector<Piece> pieces_;
  float elapsed_ = 0;
  float spawnCarry_ = 0;
  float heightUnits_ = 1920;
  // Its own generator: decoration must not shift the game's random sequence.
  engine::Random random_{kSeed};
  static constexpr uint64_t kSeed = 0xc0ffe77;
};

}  // namespace game
