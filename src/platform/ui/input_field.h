#pragma once

#include <string>

#include "platform/base/handle.h"
#include "platform/data/fields.h"
#include "platform/scene/event.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_element.h"

namespace engine {

// A one-line text entry. A tap focuses it; on desktop typed characters go in, Backspace
// removes one, Enter or Escape or a tap elsewhere ends the edit. On the web a real HTML
// input is laid over the field while it has focus, so a phone shows its keyboard.
// textComponent shows the text (with a caret while editing), placeholderComponent shows
// the placeholder while the text is empty.
class InputField : public UiPointerTarget {
 public:
  Handle<Text> textComponent;
  Handle<Text> placeholderComponent;
  std::string placeholder;
  int characterLimit = 0;  // code points; 0 for no limit

  const std::string& text() const { return text_; }
  // Kept to one line (control characters dropped) and cut to characterLimit; raises
  // valueChanged when it changed.
  void SetText(std::string text);
  bool isFocused() const { return focused_; }
  void Focus();
  void EndEdit();

  Event& valueChanged() { return valueChanged_; }
  Event& endEdit() { return endEdit_; }

  void Start() override;
  void Update() override;
  void LateUpdate() override;
  void OnDisable() override;
  void OnPointerUp(Vector2 position, bool inside) override;
  void OnPressedElsewhere() override;

  ENGINE_FIELDS(text_, placeholder, characterLimit, textComponent, placeholderComponent, interactable);

 private:
  std::string text_;
  bool focused_ = false;
  Event valueChanged_;
  Event endEdit_;

  void ShowText();
#ifdef __EMSCRIPTEN__
  void PlaceOverlay() const;
#endif
};

}  // namespace engine
