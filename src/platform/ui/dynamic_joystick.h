#pragma once

#include "platform/base/handle.h"
#include "platform/base/math/vector.h"
#include "platform/data/fields.h"
#include "platform/ui/rect_layout.h"
#include "platform/ui/ui_element.h"

namespace engine {

enum class AxisOptions { Both, Horizontal, Vertical };

struct JoystickSettings {
  float deadZone = 0;  // below this share of the radius the stick reads (0, 0)
  AxisOptions axisOptions = AxisOptions::Both;
  bool snapX = false;  // the horizontal axis reads -1, 0 or 1
  bool snapY = false;
};

// The axes for a handle pulled offset pixels (x right, y up) from the centre of a stick
// of the given radius: each in [-1, 1], the vector no longer than 1 unless snapped (a
// snapped diagonal reads (1, 1)). Snapping reads the direction in eight sectors: an
// axis is 0 within 22.5 degrees of the other axis' line.
Vector2 JoystickAxes(Vector2 offset, float radius, const JoystickSettings& settings);

// A virtual stick that appears where the finger lands inside its own rectangle: the
// background centres on the press, the handle follows the finger within handleRange ×
// the background's radius, and past moveThreshold × radius the background is dragged
// along. Releasing hides it and the axes read (0, 0).
class DynamicJoystick : public UiPointerTarget {
 public:
  Handle<RectLayout> background;
  Handle<RectLayout> handle;
  float handleRange = 1;
  float moveThreshold = 1;
  float deadZone = 0;
  AxisOptions axisOptions = AxisOptions::Both;
  bool snapX = false;
  bool snapY = false;

  float Horizontal() const { return axes_.x; }
  float Vertical() const { return axes_.y; }
  Vector2 Direction() const { return axes_; }
  bool isHeld() const { return held_; }

  void Start() override;
  void OnDisable() override;
  void OnPointerDown(Vector2 position) override;
  void OnPointerDrag(Vector2 position) override;
  void OnPointerUp(Vector2 position, bool inside) override;

  ENGINE_FIELDS(background, handle, handleRange, moveThreshold, deadZone, axisOptions, snapX, snapY,
                interactable);

 private:
  Vector2 axes_;
  bool held_ = false;
  // Where the stick sits, in the pixels of the screen size it was placed at: the drawing
  // resolution may change under a held thumb, and the stick stays under it.
  Vector2 centre_;  // top-left origin
  Vector2 centreScreen_;

  Vector2 Centre() const;  // in the current screen's pixels
  void SetCentre(Vector2 pixels);
  float RadiusPixels() const;
  void PlaceBackground();
  void Release();
};

}  // namespace engine
