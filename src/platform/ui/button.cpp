/*
 * Carries a button from pointer down to click, and reads, writes and runs the by-name calls that a
 * click makes. ShowPressed applies the pressed look and undoes it; a release undoes it first and
 * clicks only afterwards. Disabling takes the same way back, so a button switched off while held
 * regains its size.
 */
#include "platform/ui/button.h"

#include "platform/base/debug_log.h"
#include "platform/data/field_codec.h"
#include "platform/scene/method_registry.h"
#include "platform/scene/transform.h"
#include "platform/ui/image.h"

namespace engine {

bool MethodCall::Call() const {
  GameObject* object = target.Get();
  if (!object) return false;
  if (Methods::Invoke(*object, method)) return true;
  Debug::LogWarning("Button: no component on '" + object->name() + "' offers " + method + "()");
  return false;
}

void FieldCodec<MethodCall>::Read(MethodCall& out, const Json& in, FieldReader& reader) {
  if (!in.is_object()) reader.Expected("{\"target\": {\"ref\": ...}, \"method\": \"Name\"}", in);
  for (const auto& [key, value] : in.items()) {
    if (key != "target" && key != "method") {
      FieldReader::Step step(reader, key);
      reader.Fail("unknown field (a call has target and method)");
    }
  }
  {
    FieldReader::Step step(reader, "method");
    const auto method = in.find("method");
    if (method == in.end() || !method->is_string()) reader.Expected("a method name", method == in.end() ? Json() : *method);
    out.method = method->get<std::string>();
    if (!Methods::Known(out.method)) reader.Fail("no component type offers a method named '" + out.method + "'");
  }
  FieldReader::Step step(reader, "target");
  const auto target = in.find("target");
  // A missing target is passed on as an empty Json, which leaves it to the handle's own codec to
  // deal with.
  FieldCodec<Handle<GameObject>>::Read(out.target, target == in.end() ? Json() : *target, reader);
}

Json FieldCodec<MethodCall>::Write(const MethodCall& value, FieldWriter& writer) {
  return Json{{"target", writer.RefTo(value.target.Get())}, {"method", value.method}};
}

void Button::Awake() {
  if (!targetGraphic) targetGraphic = GetComponent<Image>();
}

void Button::Click() {
  if (!interactable || !isActiveAndEnabled()) return;
  // Copied first: a call may load a scene or destroy this button.
  const std::vector<MethodCall> calls = onClick;
  // Tells after the calls whether this button still exists; clicked_ is a member and must not be
  // touched once it is gone.
  Handle<Button> self(this);
  for (const MethodCall& call : calls) call.Call();
  if (self) clicked_.Invoke();
}

void Button::Update() {
  // While the button is not held, the tint is written at every update, so a tint set on this image
  // from elsewhere does not last.
  if (Image* image = targetGraphic.Get(); image && !pressed_)
    image->tint = interactable ? Color::white() : disabledColor;
}

void Button::OnDisable() { ShowPressed(false); }

void Button::OnPointerDown(Vector2) { ShowPressed(true); }

void Button::OnPointerUp(Vector2, bool inside) {
  // Read first, because ShowPressed clears pressed_.
  const bool wasPressed = pressed_;
  ShowPressed(false);
  if (wasPressed && inside) Click();
}

void Button::ShowPressed(bool pressed) {
  pressed_ = pressed;
  if (Image* image = targetGraphic.Get()) image->tint = pressed ? pressedColor : Color::white();
  Transform& t = transform();
  // The rest size is stored only when not already shrunk. Otherwise a second press without a
  // release would store the shrunk size, and a scale of 1 would go to 0.95 and then 0.9025.
  if (pressed && !scaled_) {
    restScale_ = t.localScale();
    scaled_ = true;
    t.SetLocalScale(restScale_ * pressedScale);
  } else if (!pressed && scaled_) {
    scaled_ = false;
    t.SetLocalScale(restScale_);
  }
}

ENGINE_REGISTER_COMPONENT(Button);

}  // namespace engine
