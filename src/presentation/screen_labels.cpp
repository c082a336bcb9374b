#include "presentation/screen_labels.h"

#include "platform/input/screen.h"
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
    if (rect.width <= 0 || rect.height <= 0) continue;
    out.push_back({rect.x, height - rect.yMax(), rect.xMax(), height - rect.y});
  }
}

float LineWidth(const std::string& text, engine::Font::Layout& layout) {
  if (engine::Font* font = engine::Font::Default(true)) {
    font->LayOutInto(layout, text, kMeasurePixels, engine::UiRect{}, engine::TextAnchor::MiddleCenter, false);
    if (layout.height > 0) return layout.width / layout.height;
  }
  return kGuessedCharWidth * static_cast<float>(engine::CodePointCount(text));
}

}  // namespace game::screen_labels
