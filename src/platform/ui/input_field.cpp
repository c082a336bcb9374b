/*
 * Edits one line of text while focused, from key input on native builds or from an HTML input laid
 * over the field in the browser. Focus starts an edit, Update passes each frame's text to SetText,
 * and EndEdit closes it on a finishing key, a press elsewhere or disabling. text_ holds the real
 * value; ShowText derives what the text and placeholder components display from it, so the caret
 * never enters the value.
 */
#include "platform/ui/input_field.h"

#include <cmath>

#include "platform/core/data/field_codec.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/ui/font.h"
#include "platform/ui/rect_layout.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace engine {
namespace {

constexpr double kCaretBlinkSeconds = 0.53;

// A limit of zero or less means no limit. The limit counts code points, not bytes.
std::string Limited(std::string text, int limit) {
  if (limit <= 0) return text;
  while (CodePointCount(text) > static_cast<size_t>(limit)) PopLastCodePoint(text);
  return text;
}

#ifdef __EMSCRIPTEN__
// The overlay: one <input> reused by every field, placed over the field's pixels (the
// canvas may be scaled by CSS, so drawable pixels are mapped to CSS pixels).
EM_JS(void, ShowWebTextInput, (int x, int y, int width, int height, const char* text, int maxLength, int fontPixels), {
  const canvas = Module.canvas || document.querySelector('canvas');
  if (!canvas) return;
  let input = document.getElementById('race-text-input');
  if (!input) {
    input = document.createElement('input');
    input.id = 'race-text-input';
    input.type = 'text';
    input.autocomplete = 'off';
    input.setAttribute('autocapitalize', 'words');
    input.style.position = 'fixed';
    input.style.zIndex = '10';
    input.style.boxSizing = 'border-box';
    input.style.border = 'none';
    input.style.outline = 'none';
    input.style.background = 'rgba(255,255,255,0.95)';
    input.style.padding = '0 0.4em';
    // Enter and loss of focus only raise a flag on the element; Update learns of it by polling
    // ReadWebTextInput.
    input.addEventListener('keydown', (e) => { if (e.key === 'Enter') input.dataset.done = '1'; });
    input.addEventListener('blur', () => { input.dataset.done = '1'; });
    document.body.appendChild(input);
  }
  const box = canvas.getBoundingClientRect();
  const sx = box.width / canvas.width, sy = box.height / canvas.height;
  input.style.left = (box.left + x * sx) + 'px';
  input.style.top = (box.top + y * sy) + 'px';
  input.style.width = (width * sx) + 'px';
  input.style.height = (height * sy) + 'px';
  input.style.fontSize = Math.max(12, fontPixels * sy) + 'px';
  input.style.display = 'block';
  if (maxLength > 0) input.maxLength = maxLength; else input.removeAttribute('maxLength');
  input.value = UTF8ToString(text);
  input.dataset.done = "";
  input.focus();
});

// The overlay's current text into buffer; returns 1 while editing, 0 once it ended.
EM_JS(int, ReadWebTextInput, (char* buffer, int capacity), {
  const input = document.getElementById('race-text-input');
  if (!input) return 0;
  stringToUTF8(input.value, buffer, capacity);
  return input.dataset.done === '1' ? 0 : 1;
});

EM_JS(void, HideWebTextInput, (), {
  const input = document.getElementById('race-text-input');
  if (!input) return;
  input.dataset.done = '1';
  input.style.display = 'none';
  input.blur();
});

// In bytes, including the terminating zero, so at most 1023 bytes of text come across.
constexpr int kWebTextCapacity = 1024;
#endif

}  // namespace

void InputField::SetText(std::string text) {
  text = Limited(std::move(text), characterLimit);
  // Update calls this every frame while editing, so without this test valueChanged_ would be
  // raised each frame. Comparing after the cut also means that typing past the limit raises
  // nothing.
  if (text == text_) return;
  text_ = std::move(text);
  ShowText();
  valueChanged_.Invoke();
}

void InputField::Focus() {
  if (focused_ || !interactable) return;
  focused_ = true;
#ifdef __EMSCRIPTEN__
  if (auto* layout = GetComponent<RectLayout>()) {
    const UiRect r = layout->screenRect();
    const Text* shown = textComponent.Get();
    // The field's pixel height over its height in canvas units converts the font size: 30 units in
    // a field 80 units tall and 160 pixels high give 60 pixels. Without a usable font size, half
    // the field's height is taken.
    const float fontPixels = shown && shown->fontSize > 0 && layout->canvas()
                                 ? shown->fontSize * r.height / std::max(layout->rectSize().y, 1.f)
                                 : r.height * 0.5f;
    ShowWebTextInput(static_cast<int>(r.x), static_cast<int>(r.y), static_cast<int>(r.width),
                     static_cast<int>(r.height), text_.c_str(), characterLimit, static_cast<int>(fontPixels));
  }
#endif
}

void InputField::EndEdit() {
  if (!focused_) return;
  // Cleared before ShowText so that the caret goes and, in the browser, the component shows the
  // text again. It also makes a nested or repeated call return early, so endEdit_ is raised once
  // per edit.
  focused_ = false;
#ifdef __EMSCRIPTEN__
  HideWebTextInput();
#endif
  ShowText();
  endEdit_.Invoke();
}

void InputField::Update() {
  if (!focused_) return;
#ifdef __EMSCRIPTEN__
  std::string buffer(kWebTextCapacity, '\0');
  const bool editing = ReadWebTextInput(buffer.data(), kWebTextCapacity) != 0;
  // Cuts the buffer at the terminator; otherwise the value would carry its trailing zero bytes.
  buffer.resize(std::char_traits<char>::length(buffer.c_str()));
  // The last text is stored before the edit ends, so endEdit_ listeners find the final value.
  SetText(buffer);
  if (!editing) EndEdit();
#else
  // The frame's input is gathered in a copy and applied once, so several characters raise
  // valueChanged_ a single time.
  std::string next = text_;
  for (char32_t c : DecodeUtf8(Input::inputString())) {
    // Control characters are dropped; Backspace, Enter and Escape are handled as keys below.
    if (c < 0x20 || c == 0x7F) continue;
    if (characterLimit > 0 && CodePointCount(next) >= static_cast<size_t>(characterLimit)) break;
    AppendUtf8(next, c);
  }
  if (Input::GetKeyDown(KeyCode::Backspace)) PopLastCodePoint(next);
  SetText(next);
  if (Input::GetKeyDown(KeyCode::Enter) || Input::GetKeyDown(KeyCode::Escape)) EndEdit();
#endif
}

// The caret blinks, so the shown text is refreshed every frame while editing.
void InputField::LateUpdate() {
  if (focused_) ShowText();
}

void InputField::ShowText() {
  // The caret shows for the first 0.53 seconds of each 1.06 second cycle.
  const bool caretOn = focused_ && std::fmod(Time::unscaledTime(), 2 * kCaretBlinkSeconds) < kCaretBlinkSeconds;
  if (Text* shown = textComponent.Get()) {
#ifdef __EMSCRIPTEN__
    // The HTML input shows the text while editing.
    shown->text = focused_ ? std::string() : text_;
    (void)caretOn;
#else
    shown->text = caretOn ? text_ + "|" : text_;
#endif
  }
  if (Text* hint = placeholderComponent.Get()) {
    hint->text = placeholder;
    hint->gameObject().SetActive(text_.empty() && !focused_);
  }
}

void InputField::Start() {
  // Assigned directly instead of through SetText, so trimming the initial text raises no
  // valueChanged_.
  text_ = Limited(text_, characterLimit);
  ShowText();
}

void InputField::OnDisable() { EndEdit(); }

void InputField::OnPointerUp(Vector2, bool inside) {
  if (inside) Focus();
}

void InputField::OnPressedElsewhere() { EndEdit(); }

ENGINE_REGISTER_COMPONENT(InputField);

}  // namespace engine
