/*
 * Copies a control's current reading into the Text beside it. LateUpdate looks on the source
 * object for a slider, then a joystick, then a text field, and the first one found supplies the
 * value. With no Text, no source or none of these controls, the shown text stays as it was.
 */
#include "platform/ui/value_readout.h"

#include <cmath>
#include <cstdio>

#include "platform/data/field_codec.h"
#include "platform/scene/game_object.h"
#include "platform/ui/dynamic_joystick.h"
#include "platform/ui/input_field.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"

namespace engine {
namespace {

// For -0.004 the product -0.4 rounds to -0, and adding 0.0 makes it plain 0.
std::string TwoDecimals(float value) {
  // Rounded first so a hair below zero reads "0.00", not "-0.00"; adding 0 clears the sign of -0.
  const double rounded = std::round(static_cast<double>(value) * 100) / 100 + 0.0;
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.2f", rounded);
  return buffer;
}

}  // namespace

void ValueReadout::LateUpdate() {
  Text* shown = GetComponent<Text>();
  GameObject* control = source.Get();
  if (!shown || !control) return;
  if (auto* slider = control->GetComponent<Slider>()) {
    shown->text = prefix + TwoDecimals(slider->value());
  } else if (auto* stick = control->GetComponent<DynamicJoystick>()) {
    shown->text = prefix + TwoDecimals(stick->Horizontal()) + ", " + TwoDecimals(stick->Vertical());
  } else if (auto* field = control->GetComponent<InputField>()) {
    shown->text = prefix + field->text();
  }
}

ENGINE_REGISTER_COMPONENT(ValueReadout);

}  // namespace engine
