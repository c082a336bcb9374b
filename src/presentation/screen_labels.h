#pragma once
#include <string>
#include <vector>

#include "platform/ui/font.h"
#include "presentation/label_placement.h"

// What labels drawn over the stage need to keep to on the screen: the usable area, the
// interface marked to keep clear, and how wide a text's plate lands. Screen pixels, y up.
namespace game::screen_labels {

// A text's plate reaches past its letters by this much of a line across and up, as the
// renderer draws it.
inline constexpr float kPlateAcross = 0.3f;
inline constexpr float kPlateUp = 0.08f;

// The screen's safe area less `margin` pixels on every side.
label_placement::Area Usable(float width, float height, float margin);

// The interface elements marked to keep clear, as they are on the screen now, into `out`.
void KeptClear(std::vector<label_placement::Area>& out, float height);

// How wide one line of the text is, in lines (a line is the font size high); laid out into
// kept room.
float LineWidth(const std::string& text, engine::Font::Layout& layout);

}  // namespace game::screen_labels
