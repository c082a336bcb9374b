#include "presentation/confetti_rain.h"

#include <algorithm>
#include <cmath>

#include "platform/base/time.h"
#include "platform/ui/rect_layout.h"

namespace game {

namespace {
// Pieces start this far above the top edge, in canvas units, so none pops into view.
constexpr float kStartAbove = 60;
// Flutter: how fast a piece turns over (radians per second), both ends drawn alike.
constexpr float kSlowestSpin = 4;
constexpr float kFastestSpin = 11;
constexpr float kSwayRate = 1.7f;
const engine::Color kFallbackColor = engine::Color::white();
}  // namespace

void ConfettiRain::OnEnable() {
  pieces_.clear();
  elapsed_ = 0;
  spawnCarry_ = 0;
}

void ConfettiRain::Spawn(float startDepth) {
  Piece piece;
  piece.x = random_.Value();
  piece.depth = startDepth;
  piece.speed = random_.Range(fallSpeed.x, fallSpeed.y);
  piece.phase = random_.Range(0, 6.2831853f);
  piece.spin = random_.Range(kSlowestSpin, kFastestSpin);
  piece.color = colors.empty() ? 0 : random_.RangeExclusive(0, static_cast<int>(colors.size()));
  pieces_.push_back(piece);
}

void ConfettiRain::Update() {
  const float dt = engine::Time::deltaTime();
  if (auto* layout = GetComponent<engine::RectLayout>()) heightUnits_ = std::max(1.0f, layout->rectSize().y);
  if (isRaining()) {
    spawnCarry_ += dt * static_cast<float>(piecesPerSecond);
    for (; spawnCarry_ >= 1; spawnCarry_ -= 1) Spawn(-kStartAbove - random_.Range(0, kStartAbove));
  }
  elapsed_ += dt;
  for (Piece& piece : pieces_) {
    piece.depth += piece.speed * dt;
    piece.phase += piece.spin * dt;
  }
  const float floor = heightUnits_ + kStartAbove;
  pieces_.erase(std::remove_if(pieces_.begin(), pieces_.end(), [floor](const Piece& p) { return p.depth > floor; }),
                pieces_.end());
}

void ConfettiRain::Draw(engine::UiDrawList& list, const engine::UiRect& rect, float pixelsPerUnit) const {
  const engine::UiRect clip{0, 0, static_cast<float>(list.screenWidth), static_cast<float>(list.screenHeight)};
  for (const Piece& piece : pieces_) {
    // A turning strip of paper: its width swings through zero as it flips over.
    const float turn = std::abs(std::cos(piece.phase));
    const float width = pieceSize.x * (0.25f + 0.75f * turn) * pixelsPerUnit;
    const float height = pieceSize.y * pixelsPerUnit;
    const float drift = sway * std::sin(piece.phase / kSwayRate) * pixelsPerUnit;
    engine::UiQuad quad;
    quad.rect = {rect.x + piece.x * rect.width + drift - width / 2, rect.y + piece.depth * pixelsPerUnit, width, height};
    engine::Color color = colors.empty() ? kFallbackColor : colors[static_cast<size_t>(piece.color)];
    // The back of the paper is a little darker.
    if (std::cos(piece.phase) < 0) color = {color.r * 0.75f, color.g * 0.75f, color.b * 0.75f, color.a};
    quad.color = color;
    quad.clip = clip;
    list.quads.push_back(quad);
  }
}

}  // namespace game

ENGINE_REGISTER_COMPONENT(game::ConfettiRain);
