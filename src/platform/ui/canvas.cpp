/*
 * Keeps the list of enabled canvases and converts screen pixels to canvas units. Sizes and insets
 * are worked out from the current screen at each call, so a resized screen needs no refresh here.
 */
#include "platform/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/input/screen.h"
#include "platform/render/render_lists.h"

namespace engine {
namespace {

EnabledList<Canvas>& EnabledCanvases() {
  static EnabledList<Canvas> list;
  return list;
}

}  // namespace

const std::vector<Canvas*>& Canvas::Enabled() { return EnabledCanvases().items(); }

void Canvas::OnEnable() { EnabledCanvases().Add(*this, enabledSlot_); }

void Canvas::OnDisable() { EnabledCanvases().Remove(enabledSlot_); }

// Keeps the list from holding a pointer to a canvas that is destroyed while still enabled.
Canvas::~Canvas() { Canvas::OnDisable(); }

float Canvas::ScaleFactorFor(Vector2 reference, float match, int screenWidth, int screenHeight) {
  // Without a usable size the scale is 1, which keeps the logarithms defined and gives callers a
  // divisor other than 0.
  if (reference.x <= 0 || reference.y <= 0 || screenWidth <= 0 || screenHeight <= 0) return 1;
  // Blending in log space makes a screen twice as wide and half as tall come out at 1.
  const float logWidth = std::log2(static_cast<float>(screenWidth) / reference.x);
  const float logHeight = std::log2(static_cast<float>(screenHeight) / reference.y);
  const float t = std::clamp(match, 0.f, 1.f);
  // For a 1080 by 1920 reference on a 2160 by 1920 screen the logs are 1 and 0: match 0 gives 2,
  // match 1 gives 1, and 0.5 gives about 1.41.
  return std::exp2(logWidth + (logHeight - logWidth) * t);
}

float Canvas::scaleFactor() const {
  return ScaleFactorFor(referenceResolution, matchWidthOrHeight, Screen::width(), Screen::height());
}

Vector2 Canvas::size() const {
  const float scale = scaleFactor();
  return {static_cast<float>(Screen::width()) / scale, static_cast<float>(Screen::height()) / scale};
}

Vector2 Canvas::layoutMin() const {
  if (!keepInSafeArea) return {0, 0};
  const Screen::Insets insets = Screen::safeArea();
  const float scale = scaleFactor();
  return {insets.left / scale, insets.bottom / scale};
}

Vector2 Canvas::layoutSize() const {
  const Vector2 whole = size();
  if (!keepInSafeArea) return whole;
  const Screen::Insets insets = Screen::safeArea();
  const float scale = scaleFactor();
  // Insets wider than the screen leave an empty area, never a negative one.
  return {std::max(whole.x - (insets.left + insets.right) / scale, 0.f),
          std::max(whole.y - (insets.top + insets.bottom) / scale, 0.f)};
}

ENGINE_REGISTER_COMPONENT(Canvas);

}  // namespace engine
