/*
 * Does the screen geometry for labels drawn over the stage: the areas they may use or must avoid,
 * the size of a text's plate, and the move from a placed plate back to a world position. LineWidth
 * gives a width in lines, which TextPlate scales by the letter height in pixels.
 */
#include "presentation/screen_labels.h"

#include <cmath>

#include "platform/input/screen.h"
#include "platform/render/camera.h"
#include "platform/scene/transform.h"
#include "platform/ui/keep_clear.h"

namespace game::screen_labels {

namespace {
// Text is measured at this size; widths scale with it.
constexpr float kMeasurePixels = 64;
// Without a face to measure with, a bold digit or letter is about this wide, in lines.
constexpr float kGuessedCharWidth = 0.62f;
}  // namespace

label_placement::Area Usable(float width, float height, float margin) {
  const engine::Screen::Insets insets = engine::Screen::safeArea();
  return {insets.left + margin, insets.bottom + margin, width - insets.right - margin, height - insets.top - margin};
}

void KeptClear(std::vector<label_placement::Area>& out, float height) {
  out.clear();
  for (const engine::KeepClear* kept : engine::KeepClear::Enabled()) {
    // Interface rectangles count from the top; the screen's points from the bottom.
    const engine::UiRect rect = kept->screenRect();
    // An element without area covers nothing, so it blocks no label.
    if (rect.width <= 0 || rect.height <= 0) continue;
    out.push_back({rect.x, height - rect.yMax(), rect.xMax(), height - rect.y});
  }
}

float PixelsPerUnit(const engine::Camera& camera, float depth) {
  // Dividing by 360 rather than 180 turns degrees into radians and halves the angle in one step.
  const float halfFieldOfView = camera.fieldOfView * 3.14159265f / 360;
  return static_cast<float>(camera.pixelHeight()) / (2 * depth * std::tan(halfFieldOfView));
}

label_placement::Box TextPlate(float x, float y, float letterPixels, float lineWidth) {
  // The sizes are half extents from the centre: letters 20 pixels high and 4 lines wide give 46
  // across and 11.6 up.
  return {x, y, letterPixels * (lineWidth / 2 + kPlateAcross), letterPixels * (0.5f + kPlateUp)};
}

void MoveToPlate(const engine::Camera& camera, engine::Transform& label, const engine::Vector3& home,
                 const label_placement::Box& plate) {
  const engine::Vector3 screen = camera.WorldToScreenPoint(home);
  // An exact comparison is meant: a plate left untouched puts the label at home itself, without
  // the rounding of a trip through the screen.
  const bool moved = plate.x != screen.x || plate.y != screen.y;
  label.SetPosition(moved ? camera.ScreenToWorldPoint({plate.x, plate.y, screen.z}) : home);
}

float LineWidth(const std::string& text, engine::Font::Layout& layout) {
  if (engine::Font* font = engine::Font::Default(true)) {
    font->LayOutInto(layout, text, kMeasurePixels, engine::UiRect{}, engine::TextAnchor::MiddleCenter, false);
    // The ratio does not depend on the measuring size; a layout without height falls through to
    // the guess, where 4 characters make 2.48 lines.
    if (layout.height > 0) return layout.width / layout.height;
  }
  return kGuessedCharWidth * static_cast<float>(engine::CodePointCount(text));
}

}  // namespace game::screen_labels
