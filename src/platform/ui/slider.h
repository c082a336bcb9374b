#pragma once

#include "platform/base/handle.h"
#include "platform/data/fields.h"
#include "platform/ui/rect_layout.h"
#include "platform/ui/ui_element.h"

namespace engine {

// A horizontal bar showing value in [0, 1], left to right: the fill rectangle stretches
// from the left edge to value, the handle (if any) sits at value. With interactable on,
// pressing or dragging on it sets the value.
class Slider : public UiPointerTarget {
 public:
  Handle<RectLayout> fillRect;
  Handle<RectLayout> handleRect;

  float value() const { return value_; }
  void SetValue(float value);  // clamped to [0, 1]

  void Awake() override;
  void LateUpdate() override;
  void OnPointerDown(Vector2 position) override;
  void OnPointerDrag(Vector2 position) override;

  ENGINE_FIELDS(value_, fillRect, handleRect, interactable);

 private:
  float value_ = 0;
  void Place();
  void SetFromPointer(Vector2 position);
};

}  // namespace engine
