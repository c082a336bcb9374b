/*
 * Routes pointer steps to controls and gathers the quads of the interface, both by walking the
 * same canvas trees. In the Input phase DispatchPointer finds the control under a press, remembers
 * it, and sends it the moves and the release that follow. In the Render phase BuildDrawList
 * empties the shared list and lets each enabled graphic append to it. Both walks go in drawing
 * order, parents before children, which is why the last hit is also the topmost one.
 */
#include "platform/ui/ui_system.h"

#include <algorithm>

#include "platform/input/input.h"
#include "platform/input/screen.h"
#include "platform/scene/world.h"
#include "platform/ui/button_taps.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_layout.h"
#include "platform/ui/ui_element.h"

namespace engine {
namespace {

struct UiState {
  UiDrawList drawList;
  Handle<UiPointerTarget> pressed;
  std::vector<Canvas*> roots;  // room reused frame after frame
};

UiState& state() {
  static UiState s;
  return s;
}

// Canvases that are not inside another canvas, in drawing order: by sorting order, then
// scene order.
const std::vector<Canvas*>& RootCanvases() {
  // Each call refills the one shared vector, so a visitor must not start another walk of the
  // canvases while one is running.
  std::vector<Canvas*>& roots = state().roots;
  roots.clear();
  for (Canvas* canvas : Canvas::Enabled()) {
    const Transform* up = canvas->transform().parent();
    bool nested = false;
    // A canvas inside another is reached by Walk from its root; listing it here too would visit
    // its objects twice.
    for (; up && !nested; up = up->parent()) nested = up->gameObject().GetComponent<Canvas>() != nullptr;
    if (!nested) roots.push_back(canvas);
  }
  std::sort(roots.begin(), roots.end(), [](const Canvas* a, const Canvas* b) {
    if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
    return a->gameObject().creationOrder() < b->gameObject().creationOrder();
  });
  return roots;
}

template <class Visit>
void Walk(GameObject& object, Visit& visit) {
  if (!object.activeInHierarchy()) return;
  visit(object);
  for (int i = 0; i < object.childCount(); ++i) Walk(object.child(i), visit);
}

template <class Visit>
void WalkCanvases(Visit&& visit) {
  for (Canvas* canvas : RootCanvases()) Walk(canvas->gameObject(), visit);
}

// Whether a press at this point stops on the object.
bool CatchesPointer(const GameObject& object) {
  for (const auto& c : object.components()) {
    if (!c->isActiveAndEnabled()) continue;
    if (auto* g = dynamic_cast<const UiGraphic*>(c.get()); g && g->raycastTarget) return true;
    if (auto* t = dynamic_cast<const UiPointerTarget*>(c.get()); t && t->interactable) return true;
  }
  return false;
}

// The first enabled control going up decides. If it is not interactable the result is null, so the
// press does not pass on to a control further up.
UiPointerTarget* ControlAtOrAbove(GameObject& object) {
  for (Transform* t = &object.transform(); t; t = t->parent())
    for (const auto& c : t->gameObject().components())
      if (auto* target = dynamic_cast<UiPointerTarget*>(c.get()); target && target->isActiveAndEnabled())
        return target->interactable ? target : nullptr;
  return nullptr;
}

// Every hit overwrites the one before, so the object drawn last wins. Null when nothing is hit or
// the hit has no usable control.
UiPointerTarget* TargetAt(Vector2 point) {
  GameObject* topmost = nullptr;
  WalkCanvases([&](GameObject& object) {
    if (!object.GetComponent<RectLayout>() || !CatchesPointer(object)) return;
    if (ScreenRectOf(object.transform()).Contains(point.x, point.y)) topmost = &object;
  });
  return topmost ? ControlAtOrAbove(*topmost) : nullptr;
}

void Press(Vector2 point) {
  UiPointerTarget* target = TargetAt(point);
  // The others are told before the new control gets its press, and also when the press hit no
  // control at all.
  for (UiPointerTarget* other : World::Current().FindObjectsOfType<UiPointerTarget>())
    if (other != target) other->OnPressedElsewhere();
  state().pressed = target;
  if (target) target->OnPointerDown(point);
}

void DispatchPointer() {
  // Steps run in order, so a press and release within one frame both reach the control.
  for (const PointerStep& step : Input::frameSteps()) {
    const Vector2 point{static_cast<float>(step.x), static_cast<float>(step.y)};
    switch (step.phase) {
      case PointerPhase::Down: Press(point); break;
      case PointerPhase::Move:
        if (UiPointerTarget* target = state().pressed.Get()) target->OnPointerDrag(point);
        break;
      case PointerPhase::Up:
        if (UiPointerTarget* target = state().pressed.Get()) {
          // The press is forgotten before the handler runs; moves after it reach nobody until the
          // next Down.
          state().pressed.Reset();
          target->OnPointerUp(point, ScreenRectOf(target->transform()).Contains(point.x, point.y));
        }
        break;
    }
  }
}

void BuildDrawList() {
  UiDrawList& list = state().drawList;
  list.Clear(Screen::width(), Screen::height());
  auto draw = [&](GameObject& object) {
    bool placed = false;
    ScreenBox box;
    for (const auto& c : object.components()) {
      auto* graphic = dynamic_cast<const UiGraphic*>(c.get());
      if (!graphic || !graphic->isActiveAndEnabled()) continue;
      // The box is worked out once, at the first enabled graphic, and shared by the others on the
      // object.
      if (!placed) box = ScreenBoxOf(object.transform());
      placed = true;
      if (box.pixelsPerUnit > 0) graphic->Draw(list, box.rect, box.pixelsPerUnit);
    }
  };
  WalkCanvases(draw);
}

}  // namespace

const UiDrawList& CurrentUiDrawList() { return state().drawList; }

void InstallUi(World& world) {
  // Outside the once-per-world guard: resetting the engine clears the debug actions but
  // keeps the world's hooks.
  InstallButtonTaps();
  // Holds the last world given, so a repeated call with it does not add a second hook that would
  // deliver each step twice.
  static World* installedIn = nullptr;
  if (installedIn == &world) return;
  installedIn = &world;
  InstallInput(world);
  world.AddPhaseHook(FramePhase::Input, DispatchPointer);
}

void InstallUiDrawing(World& world) {
  static World* installedIn = nullptr;
  if (installedIn == &world) return;
  installedIn = &world;
  world.AddPhaseHook(FramePhase::Render, BuildDrawList);
}

}  // namespace engine
