#include "platform/ui/input_field.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/base/time.h"
#include "platform/data/field_codec.h"
#include "platform/input/input.h"
#include "platform/ui/font.h"
#include "platform/ui/rect_layout.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace engine {
namespace {

constexpr double kCaretBlinkSeconds = 0.53;

// A field holds one line: a pasted tab or line break never reaches the text it shows.
std::string Limited(const std::string& text, int limit) { return SingleLine(text, limit > 0 ? static_cast<size_t>(limit) : 0); }

#ifdef __EMSCRIPTEN__
// The overlay: one <input> reused by every field, laid over the field's pixels (the
// canvas may be scaled by CSS, so drawable pixels are mapped to CSS pixels). It draws no
// box of its own: the game's field shows through, and the typed text takes the look of
// the field's text (colour, weight, alignment, size) in the game's own faces, read once
// from its package (the system's stand in until they are loaded).
EM_JS(void, ShowWebTextInput, (const char* text, int maxLength, int rgba, int bold, int align,
                                const char* boldFace, const char* regularFace), {
  const canvas = Module.canvas || document.querySelector('canvas');
  if (!canvas) return;
  if (!Module.raceFieldFaces) {
    Module.raceFieldFaces = true;
    const load = function(family, file) {
      try {
        const face = new FontFace(family, FS.readFile(file));
        document.fonts.add(face);
        face.load().catch(function() {});
      } catch (error) {
        console.warn('race: the name field types in the system font: ' + file + ': ' + error.message);
      }
    };
    load('race-field-bold', UTF8ToString(boldFace));
    load('race-field', UTF8ToString(regularFace));
  }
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
    input.style.background = 'transparent';
    input.style.padding = '0 0.4em';
    input.style.margin = '0';
    input.addEventListener('keydown', (e) => { if (e.key === 'Enter') input.dataset.done = '1'; });
    input.addEventListener('blur', () => { input.dataset.done = '1'; });
    document.body.appendChild(input);
  }
  const colour = 'rgba(' + ((rgba >>> 24) & 255) + ',' + ((rgba >>> 16) & 255) + ',' + ((rgba >>> 8) & 255) + ',' +
                 ((rgba & 255) / 255) + ')';
  input.style.color = colour;
  input.style.caretColor = colour;
  input.style.fontWeight = bold ? '700' : '400';
  input.style.fontFamily = (bold ? '"race-field-bold", ' : '') + '"race-field", "DejaVu Sans", Verdana, system-ui, sans-serif';
  input.style.textAlign = ['left', 'center', 'right'][align] || 'center';
  input.style.display = 'block';
  if (maxLength > 0) input.maxLength = maxLength; else input.removeAttribute('maxLength');
  input.value = UTF8ToString(text);
  input.dataset.done = "";
  input.focus();
});

// Puts the overlay where the field is now: a keyboard that resizes the page, a turned
// phone or a new drawing size moves the field, and the overlay goes with it.
EM_JS(void, PlaceWebTextInput, (int x, int y, int width, int height, int fontPixels), {
  const canvas = Module.canvas || document.querySelector('canvas');
  const input = document.getElementById('race-text-input');
  if (!canvas || !input || canvas.width <= 0 || canvas.height <= 0) return;
  const box = canvas.getBoundingClientRect();
  const sx = box.width / canvas.width, sy = box.height / canvas.height;
  input.style.left = (box.left + x * sx) + 'px';
  input.style.top = (box.top + y * sy) + 'px';
  input.style.width = (width * sx) + 'px';
  input.style.height = (height * sy) + 'px';
  input.style.fontSize = Math.max(12, fontPixels * sy) + 'px';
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

constexpr int kWebTextCapacity = 1024;

// 0 left, 1 centre, 2 right: anchors run left to right within each row of three.
int HorizontalPlace(TextAnchor anchor) { return static_cast<int>(anchor) % 3; }
#endif

}  // namespace

void InputField::SetText(std::string text) {
  text = Limited(text, characterLimit);
  if (text == text_) return;
  text_ = std::move(text);
  ShowText();
  valueChanged_.Invoke();
}

void InputField::Focus() {
  if (focused_ || !interactable) return;
  focused_ = true;
#ifdef __EMSCRIPTEN__
  if (GetComponent<RectLayout>()) {
    const Text* shown = textComponent.Get();
    const Color colour = shown ? shown->color : Color::black();
    const auto channel = [](float value) { return static_cast<uint32_t>(std::lround(std::clamp(value, 0.f, 1.f) * 255)); };
    const uint32_t rgba = channel(colour.r) << 24 | channel(colour.g) << 16 | channel(colour.b) << 8 | channel(colour.a);
    ShowWebTextInput(text_.c_str(), characterLimit, static_cast<int>(rgba), shown && shown->bold ? 1 : 0,
                     HorizontalPlace(shown ? shown->alignment : TextAnchor::MiddleCenter),
                     Font::AssetsFile(true).c_str(), Font::AssetsFile(false).c_str());
    PlaceOverlay();
  }
#endif
}

#ifdef __EMSCRIPTEN__
void InputField::PlaceOverlay() const {
  const auto* layout = GetComponent<RectLayout>();
  if (!layout) return;
  const UiRect r = layout->screenRect();
  const Text* shown = textComponent.Get();
  const float fontPixels = shown && shown->fontSize > 0 && layout->canvas()
                               ? shown->fontSize * r.height / std::max(layout->rectSize().y, 1.f)
                               : r.height * 0.5f;
  PlaceWebTextInput(static_cast<int>(r.x), static_cast<int>(r.y), static_cast<int>(r.width), static_cast<int>(r.height),
                    static_cast<int>(fontPixels));
}
#endif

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
  PlaceOverlay();
  std::string buffer(kWebTextCapacity, '\0');
  const bool editing = ReadWebTextInput(buffer.data(), kWebTextCapacity) != 0;
  buffer.resize(std::char_traits<char>::length(buffer.c_str()));
  SetText(buffer);
  if (!editing) EndEdit();
#else
  std::string next = text_;
  for (char32_t c : DecodeUtf8(Input::inputString())) {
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
