#pragma once
#include <string>
#include <vector>

#include "platform/base/math/vector.h"
#include "platform/ui/font.h"
#include "presentation/label_placement.h"

// What labels drawn over the stage need to keep to on the screen: the usable area, the
// interface marked to keep clear, and how wide a text's plate lands. Screen pixels, y up.
namespace engine {
class Camera;
class Transform;
}  // namespace engine

namespace game::screen_labels {

// A text's plate reaches past its letters by this much of a line across and up, as the
// renderer draws it.
inline constexpr float kPlateAcross = 0.3f;
inline constexpr float kPlateUp = 0.08f;

// The screen's safe area less `margin` pixels on every side.
label_placement::Area Usable(float width, float height, float margin);

// The interface elements marked to keep clear, as they are on the screen now, into `out`.
void KeptClear(std::vector<label_placement::Area>& out, float height);

// How many pixels one world unit spans on the screen `depth` in front of the camera.
float PixelsPerUnit(const engine::Camera& camera, float depth);

// The plate of a one-line text `lineWidth` lines wide, centred on screen point (x, y), its
// letters `letterPixels` high.
label_placement::Box TextPlate(float x, float y, float letterPixels, float lineWidth);

// Puts a label where the placement left its plate: under the plate's centre at the depth
// of `home`, its place over what it labels, or back at `home` when the plate stayed there.
void MoveToPlate(const engine::Camera& camera, engine::Transform& label, const engine::Vector3& home,
                 const label_placement::Box& plate);

// How wide one line of the text is, in lines (a line is the font size high); laid out into
// kept room.
float LineWidth(const std::string& text, engine::Font::Layout& layout);

}  // namespace game::screen_labels
