#pragma once

#include "platform/base/math/vector.h"
#include "platform/scene/component.h"
#include "platform/ui/ui_draw_list.h"

namespace engine {

// Something the screen interface draws, in scene order under its canvas.
class UiGraphic : public Component {
 public:
  // Whether a press on it stops there (and goes to the nearest control at or above it)
  // instead of reaching what lies underneath.
  bool raycastTarget = true;

  // Appends its quads; rect is its RectLayout's screen rectangle, pixelsPerUnit the
  // canvas scale.
  virtual void Draw(UiDrawList& list, const UiRect& rect, float pixelsPerUnit) const = 0;
};

// A control that takes the primary pointer: it gets the press that lands on it (or on a
// graphic below it in the hierarchy), then every move and the release of that press.
// Positions are pixels from the top-left corner.
class UiPointerTarget : public Component {
 public:
  bool interactable = true;

  virtual void OnPointerDown(Vector2) {}
  virtual void OnPointerDrag(Vector2) {}
  // inside: the release happened over the control.
  virtual void OnPointerUp(Vector2, bool) {}
  // Another press landed elsewhere (a text field loses focus).
  virtual void OnPressedElsewhere() {}
};

}  // namespace engine
