#pragma once

#include <vector>

#include "platform/base/math/vector.h"
#include "platform/data/fields.h"
#include "platform/scene/component.h"

namespace engine {

// The root of a screen interface. Everything below it is laid out in canvas units: a
// canvas is referenceResolution units big when the screen has that shape, and scaled
// to the screen by matching its width (0), its height (1) or a blend of the two, the
// way phone layouts stay put across screen shapes. Canvases draw in sortingOrder, lower
// first; equal orders keep scene order. Children are laid out inside the screen's safe
// area (clear of notches and the home bar) unless keepInSafeArea is off, as for a backdrop
// that must reach every edge.
class Canvas : public Component {
 public:
  Vector2 referenceResolution{1080, 1920};
  float matchWidthOrHeight = 0;
  int sortingOrder = 0;
  bool keepInSafeArea = true;

  // Canvas units to pixels for the current screen.
  float scaleFactor() const;
  static float ScaleFactorFor(Vector2 reference, float match, int screenWidth, int screenHeight);
  // The canvas's own size in canvas units.
  Vector2 size() const;
  // Where children are laid out, in canvas units from the bottom left: the whole canvas,
  // less the safe-area insets when keepInSafeArea is on.
  Vector2 layoutMin() const;
  Vector2 layoutSize() const;

  // The canvases switched on with their objects active, in no particular order: each joins
  // when it is switched on and leaves when it is switched off, so drawing and pointer
  // dispatch never scan the world's objects for them.
  static const std::vector<Canvas*>& Enabled();

  void OnEnable() override;
  void OnDisable() override;
  ~Canvas() override;

  ENGINE_FIELDS(referenceResolution, matchWidthOrHeight, sortingOrder, keepInSafeArea);

 private:
  int enabledSlot_ = -1;
};

}  // namespace engine
