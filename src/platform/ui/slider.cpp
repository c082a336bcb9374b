/*
 * Keeps a clamped value and shows it by moving the anchors of the fill and the handle. Pointer
 * presses and drags go through SetFromPointer to SetValue.
 */
#include "platform/ui/slider.h"

#include <algorithm>

#include "platform/data/field_codec.h"

namespace engine {

void Slider::SetValue(float value) {
  value_ = std::clamp(value, 0.f, 1.f);
  Place();
}

// Passes the stored value through the clamp before it is first shown.
void Slider::Awake() { SetValue(value_); }

// Kept up every frame so a value set from a tween or a script shows at once.
void Slider::LateUpdate() { Place(); }

void Slider::Place() {
  if (RectLayout* fill = fillRect.Get()) {
    fill->anchorMin.x = 0;
    fill->anchorMax.x = value_;
  }
  if (RectLayout* handle = handleRect.Get()) {
    handle->anchorMin.x = value_;
    handle->anchorMax.x = value_;
  }
}

void Slider::SetFromPointer(Vector2 position) {
  if (!interactable) return;
  auto* layout = GetComponent<RectLayout>();
  if (!layout) return;
  const UiRect rect = layout->screenRect();
  // Also avoids dividing by zero when the bar is not under a canvas.
  if (rect.width <= 0) return;
  // A bar at 100, 200 wide, pressed at 150 gives 0.25; a drag past either end stops at 0 or 1.
  SetValue((position.x - rect.x) / rect.width);
}

void Slider::OnPointerDown(Vector2 position) { SetFromPointer(position); }
void Slider::OnPointerDrag(Vector2 position) { SetFromPointer(position); }

ENGINE_REGISTER_COMPONENT(Slider);

}  // namespace engine
