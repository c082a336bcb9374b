#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/texture.h"
#include "platform/ui/ui_draw_list.h"

namespace engine {

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

// One placed glyph: where it goes on screen and which part of the atlas it shows, in
// texels: an atlas grows as glyphs are added, so a fraction of its size taken for one text
// would be wrong for another laid out earlier in the same frame.
struct GlyphQuad {
  UiRect rect;
  UiRect uv;
};

// A TrueType face (DejaVuSans.ttf or -Bold, from assets/fonts or else the system's
// DejaVu folder) drawn with stb_truetype into one-channel atlases at a few fixed pixel
// sizes; text at any other size uses the next bigger size scaled down, so tweened text
// never makes a new atlas every frame. A glyph is drawn into its size's atlas the first
// time it is laid out, so only the sizes and characters in use cost memory. A character
// the face lacks shows as an empty box; control characters show as nothing.
class Font {
 public:
  // Null, with the error logged once, when the font file is missing or broken.
  static Font* Default(bool bold);
  // Where the assets keep the face Default(bold) draws with, when a build put it there
  // (the web package does): the page can show typed text in the game's own face.
  static std::string AssetsFile(bool bold);
  static std::unique_ptr<Font> FromFile(const std::string& path, std::string& error);
  ~Font();
  // A face to draw the characters this one lacks; false, with error set, when the file is
  // missing or broken. Faces are tried in the order added; characters laid out before
  // keep the glyph they had.
  bool AddFallback(const std::string& path, std::string& error);

  struct Layout {
    std::vector<GlyphQuad> glyphs;
    const Texture* atlas = nullptr;
    float width = 0, height = 0;  // of the laid-out block, pixels
  };
  // Lays text out inside box at the given em size in pixels: lines break at '\n' and,
  // with wrap, between words that would leave the box.
  Layout LayOut(std::string_view utf8, float pixelSize, const UiRect& box, TextAnchor alignment, bool wrap,
                float lineSpacing = 1);
  // The same into `out`, whose room is reused: text drawn every frame is laid out without
  // allocating once its lists have grown to it.
  void LayOutInto(Layout& out, std::string_view utf8, float pixelSize, const UiRect& box, TextAnchor alignment,
                  bool wrap, float lineSpacing = 1);
  // Width of one line, pixels.
  float MeasureLine(std::string_view utf8, float pixelSize);

 private:
  Font();
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// Code points of a UTF-8 string; malformed bytes come out as U+FFFD.
std::vector<char32_t> DecodeUtf8(std::string_view text);
// The same into `out`, replacing what it held.
void DecodeUtf8Into(std::string_view text, std::vector<char32_t>& out);
// Appends one code point encoded as UTF-8.
void AppendUtf8(std::string& utf8, char32_t codePoint);
// Drops the last code point (a text field's backspace).
void PopLastCodePoint(std::string& utf8);
size_t CodePointCount(std::string_view utf8);
// The text as one line of at most maxCodePoints (0: any length): control characters and
// line separators dropped, malformed bytes as U+FFFD. For names, which come from typing,
// pasting or stored settings and are shown on one line.
std::string SingleLine(std::string_view utf8, size_t maxCodePoints = 0);

}  // namespace engine
