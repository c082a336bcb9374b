#pragma once

#include <string>
#include <vector>

#include "platform/base/handle.h"
#include "platform/base/math/color.h"
#include "platform/data/fields.h"
#include "platform/scene/event.h"
#include "platform/ui/ui_element.h"

namespace engine {

class Image;

// A method called by name on a scene object: {"target": {"ref": "id"}, "method": "Name"}.
// The method must be registered with ENGINE_METHOD by some component type; the call goes
// to the first component of the target that offers it.
struct MethodCall {
  Handle<GameObject> target;
  std::string method;

  // False (with a warning naming the object and method) when nothing could take it.
  bool Call() const;
};

template <>
struct FieldCodec<MethodCall> {
  static void Read(MethodCall& out, const Json& in, FieldReader& reader);
  static Json Write(const MethodCall& value, FieldWriter& writer);
};

// Acts once per tap: on release over the button that was pressed. While held it shows
// its press: the target picture takes pressedColor and the object shrinks a little.
class Button : public UiPointerTarget {
 public:
  std::vector<MethodCall> onClick;
  Handle<Image> targetGraphic;  // defaults to the Image on the same object
  Color pressedColor{0.78f, 0.78f, 0.78f, 1};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
  float pressedScale = 0.95f;

  // Raised after the scene's onClick calls, for listeners in code.
  Event& clicked() { return clicked_; }
  bool isPressed() const { return pressed_; }

  // What a tap does, without a pointer (scripts, tools).
  void Click();

  void Awake() override;
  void Update() override;
  void OnDisable() override;
  void OnPointerDown(Vector2 position) override;
  void OnPointerUp(Vector2 position, bool inside) override;

  ENGINE_FIELDS(onClick, targetGraphic, pressedColor, disabledColor, pressedScale, interactable);

 private:
  Event clicked_;
  bool pressed_ = false;
  bool scaled_ = false;
  Vector3 restScale_;

  void ShowPressed(bool pressed);
};

}  // namespace engine
