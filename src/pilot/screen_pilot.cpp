#include "pilot/screen_pilot.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "platform/base/time.h"
#include "platform/scene/world.h"
#include "platform/ui/button.h"
#include "platform/ui/input_field.h"
#include "platform/ui/rect_layout.h"

namespace game {

namespace {
// The screens' buttons a player taps to go on, most urgent first.
constexpr std::array<std::string_view, 5> kButtons{"GoButton", "ContinueButton", "RetryButton", "DrawRetryButton",
                                                   "SearchButton"};

engine::PointerStep AtCentreOf(const engine::GameObject& button, engine::PointerPhase phase) {
  const engine::UiRect rect = button.GetComponent<engine::RectLayout>()->screenRect();
  return {phase, rect.x + rect.width / 2, rect.y + rect.height / 2};
}
}  // namespace

ScreenPilot::ScreenPilot(PointerSink sink) : sink_(std::move(sink)) {}

engine::GameObject* ScreenPilot::NextButton() {
  // The pilot looks every frame, but the world seldom changes what a walk over it finds.
  if (!looked_ || namedAt_ != engine::GameObject::findChanges()) {
    named_.clear();
    for (engine::GameObject* object : engine::World::Current().Find(kButtons)) named_.emplace_back(object);
    namedAt_ = engine::GameObject::findChanges();
    looked_ = true;
  }
  for (const engine::Handle<engine::GameObject>& named : named_) {
    engine::GameObject* object = named.Get();
    if (!object || std::find(tapped_.begin(), tapped_.end(), object) != tapped_.end()) continue;
    auto* button = object->GetComponent<engine::Button>();
    if (button && button->isActiveAndEnabled() && button->interactable) return object;
  }
  return nullptr;
}

void ScreenPilot::Step() {
  if (fingerDown_) {
    // The drawing size may have changed since the press (the web build lowers it when
    // frames run slow): the finger lifts where the button is now, or the tap misses.
    if (const engine::GameObject* pressed = pressed_.Get()) lift_ = AtCentreOf(*pressed, engine::PointerPhase::Up);
    sink_(lift_);
    fingerDown_ = false;
    return;
  }
  engine::GameObject* button = NextButton();
  const double now = engine::Time::unscaledTime();
  if (button != seen_.Get()) {
    seen_ = button;
    seenAt_ = now;
    return;
  }
  if (!button || now - seenAt_ < kLookSeconds) return;
  if (button->name() == "GoButton")
    if (auto* field = engine::World::Current().FindObjectOfType<engine::InputField>(); field && field->text().empty())
      field->SetText(kPilotName);
  const engine::PointerStep press = AtCentreOf(*button, engine::PointerPhase::Down);
  sink_(press);
  lift_ = {engine::PointerPhase::Up, press.x, press.y};
  pressed_ = button;
  fingerDown_ = true;
  // Buttons of scenes that are gone read empty and make room.
  std::erase_if(tapped_, [](const engine::Handle<engine::GameObject>& old) { return !old; });
  tapped_.push_back(button);
}

}  // namespace game
