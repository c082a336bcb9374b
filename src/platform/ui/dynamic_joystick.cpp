/*
 * Turns a finger's drag into two stick axes, with a background that appears where the finger
 * lands. A press sets the centre; each drag measures the pull in background radii, moves the
 * centre along if the finger strays too far, then sets the axes and the handle. Starting,
 * disabling and letting go share one reset. Pointer positions are pixels with y down, the axes
 * have y up, and layout positions are canvas units.
 */
#include "platform/ui/dynamic_joystick.h"

#include <algorithm>
#include <cmath>

#include "platform/data/field_codec.h"
#include "platform/input/screen.h"
#include "platform/scene/game_object.h"
#include "platform/ui/canvas.h"

namespace engine {
namespace {

// Half of a 45-degree sector: how far from an axis' line the other axis still reads 0.
constexpr float kSnapSectorDegrees = 22.5f;

// Each axis is judged by the angle of the whole pull. At 10 degrees off straight up, x reads 0 and
// y reads 1; at 45 degrees up and right both read 1. When only one axis is in use the angle is
// skipped and the sign decides.
float Snap(float value, Vector2 direction, bool horizontal, AxisOptions options) {
  if (value == 0) return 0;
  if (options == AxisOptions::Both) {
    const float fromUp = Vector2::Angle(direction, Vector2::up());
    const bool nearVertical = fromUp < kSnapSectorDegrees || fromUp > 180 - kSnapSectorDegrees;
    const bool nearHorizontal = std::abs(fromUp - 90) < kSnapSectorDegrees;
    if (horizontal ? nearVertical : nearHorizontal) return 0;
  }
  return value > 0 ? 1.f : -1.f;
}

}  // namespace

Vector2 JoystickAxes(Vector2 offset, float radius, const JoystickSettings& settings) {
  // Written as a negation so that a NaN radius also gives no input.
  if (!(radius > 0)) return {};
  Vector2 input{offset.x / radius, offset.y / radius};
  if (settings.axisOptions == AxisOptions::Horizontal) input.y = 0;
  if (settings.axisOptions == AxisOptions::Vertical) input.x = 0;
  const float magnitude = input.magnitude();
  // The dead zone is a fraction of the radius and is only cut off, not rescaled: with 0.2, a pull
  // of 0.25 still reads 0.25. The second test catches a zero pull if deadZone is negative.
  if (magnitude <= settings.deadZone || magnitude == 0) return {};
  if (magnitude > 1) input = input.normalized();
  // Kept from before snapping, so that a changed x does not alter the angle y is judged by.
  const Vector2 direction = input;
  if (settings.snapX) input.x = Snap(input.x, direction, true, settings.axisOptions);
  if (settings.snapY) input.y = Snap(input.y, direction, false, settings.axisOptions);
  return input;
}

float DynamicJoystick::RadiusPixels() const {
  const RectLayout* bg = background.Get();
  if (!bg) return 0;
  const UiRect r = bg->screenRect();
  return std::min(r.width, r.height) / 2;
}

void DynamicJoystick::Start() { Release(); }

void DynamicJoystick::OnDisable() { Release(); }

void DynamicJoystick::Release() {
  held_ = false;
  axes_ = {};
  if (RectLayout* h = handle.Get()) h->anchoredPosition = {};
  if (RectLayout* bg = background.Get()) bg->gameObject().SetActive(false);
}

Vector2 DynamicJoystick::Centre() const {
  // The centre is stored in pixels of the screen it was set on, and is scaled in proportion if the
  // screen has changed since: x 540 at a width of 1080 becomes 1080 at a width of 2160. The floor
  // of 1 below avoids a division by zero.
  if (centreScreen_.x == static_cast<float>(Screen::width()) && centreScreen_.y == static_cast<float>(Screen::height()))
    return centre_;
  const float width = std::max(centreScreen_.x, 1.f), height = std::max(centreScreen_.y, 1.f);
  return {centre_.x * static_cast<float>(Screen::width()) / width, centre_.y * static_cast<float>(Screen::height()) / height};
}

void DynamicJoystick::SetCentre(Vector2 pixels) {
  centre_ = pixels;
  centreScreen_ = {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
}

// The background's centre goes to the stick's centre, expressed from the area's
// bottom-left corner.
void DynamicJoystick::PlaceBackground() {
  RectLayout* bg = background.Get();
  auto* area = GetComponent<RectLayout>();
  if (!bg || !area) return;
  const Canvas* canvas = area->canvas();
  const float pixelsPerUnit = canvas ? canvas->scaleFactor() : 1;
  const UiRect areaRect = area->screenRect();
  // Anchors in the corner and a pivot in the middle make anchoredPosition the offset from the
  // area's bottom left to the background's centre, whatever the scene had set.
  bg->anchorMin = bg->anchorMax = {0, 0};
  bg->pivot = {0.5f, 0.5f};
  const Vector2 centre = Centre();
  // With y down, yMax is the bottom edge: for a bottom at 1920, a centre at 1720 and 2 pixels per
  // unit, y becomes 100.
  bg->anchoredPosition = {(centre.x - areaRect.x) / pixelsPerUnit, (areaRect.yMax() - centre.y) / pixelsPerUnit};
}

void DynamicJoystick::OnPointerDown(Vector2 position) {
  if (!interactable) return;
  held_ = true;
  SetCentre(position);
  if (RectLayout* bg = background.Get()) bg->gameObject().SetActive(true);
  PlaceBackground();
  // A drag with no offset yet, which brings the handle to the middle.
  OnPointerDrag(position);
}

void DynamicJoystick::OnPointerDrag(Vector2 position) {
  if (!held_) return;
  const float radius = RadiusPixels();
  if (radius <= 0) return;
  Vector2 centre = Centre();
  Vector2 offset{position.x - centre.x, centre.y - position.y};  // y up
  const float reach = offset.magnitude() / radius;
  if (reach > moveThreshold) {
    // Drag the stick along so the finger stays moveThreshold radii from its centre.
    const Vector2 along = offset.normalized();
    // With a radius of 100, a threshold of 1 and the finger 150 to the right, reach is 1.5 and the
    // centre moves 50 right, leaving an offset of 100.
    const float excess = (reach - moveThreshold) * radius;
    centre.x += along.x * excess;
    centre.y -= along.y * excess;
    SetCentre(centre);
    offset = {position.x - centre.x, centre.y - position.y};
    PlaceBackground();
  }
  axes_ = JoystickAxes(offset, radius, {deadZone, axisOptions, snapX, snapY});
  if (RectLayout* h = handle.Get(); h && background) {
    // The handle shows the unsnapped pull, clamped to its range.
    const Vector2 pull = Vector2::ClampMagnitude({offset.x / radius, offset.y / radius}, 1);
    // The pull is a fraction, so half the background's size turns it into canvas units: 200 wide
    // with a handleRange of 1 puts a full pull right at x 100.
    const Vector2 half{background->sizeDelta.x / 2, background->sizeDelta.y / 2};
    h->anchoredPosition = {pull.x * half.x * handleRange, pull.y * half.y * handleRange};
  }
}

void DynamicJoystick::OnPointerUp(Vector2, bool) { Release(); }

ENGINE_REGISTER_COMPONENT(DynamicJoystick);
ENGINE_ENUM_NAMES(AxisOptions, Both, Horizontal, Vertical);

}  // namespace engine
