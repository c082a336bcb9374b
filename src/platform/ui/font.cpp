#include "platform/ui/font.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <unordered_map>

#include "platform/base/debug_log.h"
#include "platform/base/files/regular_file.h"
#include "platform/data/assets.h"
#include "platform/ui/right_to_left_text.h"

#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#define STB_RECT_PACK_IMPLEMENTATION
#define STBRP_STATIC
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#endif
#include <stb_rect_pack.h>
#include <stb_truetype.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace engine {
namespace {

bool IsControl(char32_t c) { return c < 0x20 || (c >= 0x7F && c < 0xA0) || c == 0x2028 || c == 0x2029; }
// Characters that only steer others (joiners, direction marks, emoji variation selectors
// and skin tones): kept in a name, drawn as nothing.
bool IsInvisible(char32_t c) {
  return (c >= 0x200B && c <= 0x200F) || (c >= 0x202A && c <= 0x202E) || (c >= 0x2060 && c <= 0x206F) ||
         (c >= 0xFE00 && c <= 0xFE0F) || (c >= 0x1F3FB && c <= 0x1F3FF) || c == 0xFEFF;
}

// The sizes atlases are baked at; text between two of them uses the bigger one.
constexpr std::array<int, 10> kBakeSizes = {12, 16, 24, 32, 48, 64, 96, 128, 192, 256};
// An atlas is this many em squares wide and starts two rows tall; it grows downwards,
// doubling its height.
constexpr int kEmsPerAtlasRow = 8;
constexpr int kFirstAtlasRows = 2;
constexpr int kSmallestAtlasSide = 64;
constexpr int kMaxAtlasSide = 4096;
constexpr int kPadding = 2;
// Drawn for a character the face has no glyph for: an empty box reads as "some letter we
// cannot show", where a question mark reads as part of the name.
constexpr char32_t kMissingGlyph = U'\u25A1';
constexpr const char* kSystemFontFolder = "/usr/share/fonts/truetype/dejavu";
constexpr const char* kRegularFace = "DejaVuSans.ttf";
constexpr const char* kBoldFace = "DejaVuSans-Bold.ttf";

// One glyph's place in its atlas and its metrics at the atlas's size, in pixels.
struct Glyph {
  int face = 0;
  int index = 0;  // in the face; 0 draws nothing
  int x = 0, y = 0, width = 0, height = 0;
  float xOffset = 0, yOffset = 0, advance = 0;
};

// Glyphs at one size, rasterised the first time each is laid out and packed in place, so
// a new glyph never moves the ones already placed. Its pixels are one channel and the
// drawing side frees them after upload; they are drawn again from the face on demand.
struct Atlas {
  int bakeSize = 0;
  std::vector<float> scales;  // face units to pixels, per face
  Texture texture;
  stbrp_context packer{};
  std::vector<stbrp_node> nodes;
  std::unordered_map<char32_t, Glyph> glyphs;
};

// A font file and stb_truetype's view into it (which points into the bytes: never moved).
struct Face {
  std::vector<unsigned char> file;
  stbtt_fontinfo info{};
};

std::unique_ptr<Face> LoadFace(const std::string& path, std::string& error) {
  const RegularFileRead read = ReadDataFile(path);
  if (read.problem == RegularFileRead::Problem::Missing) {
    error = path + ": no such font file (the build copies it from fonts-dejavu-core)";
    return nullptr;
  }
  if (read.error) {
    error = path + ": " + *read.error;
    return nullptr;
  }
  auto face = std::make_unique<Face>();
  face->file.assign(read.text.begin(), read.text.end());
  if (face->file.empty() ||
      !stbtt_InitFont(&face->info, face->file.data(), stbtt_GetFontOffsetForIndex(face->file.data(), 0))) {
    error = path + ": not a TrueType font";
    return nullptr;
  }
  return face;
}

}  // namespace

struct Font::Impl {
  // The first face sets the metrics; a character it lacks is looked up in the next.
  std::vector<std::unique_ptr<Face>> faces;
  std::map<int, std::unique_ptr<Atlas>> atlases;
  float ascent = 0, descent = 0, lineGap = 0;  // per em
  // Room LayOutInto reuses: the decoded text, its lines' characters one after another,
  // where each line but the last ends, and one line in drawing order.
  std::vector<char32_t> text;
  std::vector<char32_t> lineChars;
  std::vector<size_t> lineEnds;
  std::vector<char32_t> line;

  Atlas& AtlasFor(float pixelSize) {
    int bake = kBakeSizes.back();
    for (int size : kBakeSizes)
      if (size >= pixelSize) {
        bake = size;
        break;
      }
    auto& slot = atlases[bake];
    if (!slot) slot = NewAtlas(bake);
    return *slot;
  }

  std::unique_ptr<Atlas> NewAtlas(int bakeSize) {
    auto atlas = std::make_unique<Atlas>();
    atlas->bakeSize = bakeSize;
    for (const auto& face : faces)
      atlas->scales.push_back(stbtt_ScaleForMappingEmToPixels(&face->info, static_cast<float>(bakeSize)));
    const int cell = bakeSize + kPadding;
    Texture& texture = atlas->texture;
    texture.format = Texture::Format::Coverage;
    texture.width = std::clamp(cell * kEmsPerAtlasRow, kSmallestAtlasSide, kMaxAtlasSide);
    texture.height = std::clamp(cell * kFirstAtlasRows, kSmallestAtlasSide, kMaxAtlasSide);
    texture.pixels.assign(texture.ByteCount(), 0);
    Atlas* owner = atlas.get();
    texture.refill = [this, owner](Texture&) { Redraw(*owner); };
    atlas->nodes.resize(static_cast<size_t>(texture.width));
    stbrp_init_target(&atlas->packer, texture.width, texture.height, atlas->nodes.data(),
                      static_cast<int>(atlas->nodes.size()));
    return atlas;
  }

  void Draw(Atlas& atlas, const Glyph& glyph) {
    if (glyph.width <= 0 || glyph.height <= 0) return;
    Texture& texture = atlas.texture;
    const float scale = atlas.scales[static_cast<size_t>(glyph.face)];
    stbtt_MakeGlyphBitmap(&faces[static_cast<size_t>(glyph.face)]->info,
                          texture.pixels.data() + static_cast<size_t>(glyph.y) * texture.width + glyph.x, glyph.width,
                          glyph.height, texture.width, scale, scale, glyph.index);
  }

  void Redraw(Atlas& atlas) {
    atlas.texture.pixels.assign(atlas.texture.ByteCount(), 0);
    for (const auto& [c, glyph] : atlas.glyphs) Draw(atlas, glyph);
  }

  // Finds room for a width x height box, growing the atlas downwards while it is full.
  bool Place(Atlas& atlas, int width, int height, Glyph& glyph) {
    Texture& texture = atlas.texture;
    for (;;) {
      stbrp_rect rect{};
      rect.w = width + kPadding;
      rect.h = height + kPadding;
      stbrp_pack_rects(&atlas.packer, &rect, 1);
      if (rect.was_packed) {
        glyph.x = rect.x;
        glyph.y = rect.y;
        return true;
      }
      if (texture.height >= kMaxAtlasSide) return false;
      // Rows run top to bottom, so a taller atlas keeps every placed glyph where it was:
      // the packer's skyline just gains headroom.
      texture.height = std::min(texture.height * 2, kMaxAtlasSide);
      atlas.packer.height = texture.height;
      if (!texture.pixels.empty()) texture.pixels.resize(texture.ByteCount(), 0);
    }
  }

  const Glyph& GlyphFor(Atlas& atlas, char32_t c) {
    if (auto it = atlas.glyphs.find(c); it != atlas.glyphs.end()) return it->second;
    Glyph glyph;
    const bool drawn = !IsControl(c) && !IsInvisible(c);
    for (size_t f = 0; drawn && glyph.index == 0 && f < faces.size(); ++f) {
      glyph.face = static_cast<int>(f);
      glyph.index = stbtt_FindGlyphIndex(&faces[f]->info, static_cast<int>(c));
    }
    // Every missing character shares the one box.
    if (glyph.index == 0 && drawn && c != kMissingGlyph) {
      const Glyph box = GlyphFor(atlas, kMissingGlyph);
      return atlas.glyphs.emplace(c, box).first->second;
    }
    if (glyph.index != 0) {
      const stbtt_fontinfo& info = faces[static_cast<size_t>(glyph.face)]->info;
      const float scale = atlas.scales[static_cast<size_t>(glyph.face)];
      int advance = 0, bearing = 0;
      stbtt_GetGlyphHMetrics(&info, glyph.index, &advance, &bearing);
      glyph.advance = static_cast<float>(advance) * scale;
      int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
      stbtt_GetGlyphBitmapBox(&info, glyph.index, scale, scale, &x0, &y0, &x1, &y1);
      glyph.xOffset = static_cast<float>(x0);
      glyph.yOffset = static_cast<float>(y0);
      if (x1 > x0 && y1 > y0 && Place(atlas, x1 - x0, y1 - y0, glyph)) {
        glyph.width = x1 - x0;
        glyph.height = y1 - y0;
        if (!atlas.texture.HasPixels()) Redraw(atlas);
        Draw(atlas, glyph);
        atlas.texture.MarkChanged();
      }
    }
    return atlas.glyphs.emplace(c, glyph).first->second;
  }
};

Font::Font() : impl_(std::make_unique<Impl>()) {}
Font::~Font() = default;

std::unique_ptr<Font> Font::FromFile(const std::string& path, std::string& error) {
  auto face = LoadFace(path, error);
  if (!face) return nullptr;
  std::unique_ptr<Font> font(new Font());
  Impl& impl = *font->impl_;
  int ascent = 0, descent = 0, lineGap = 0;
  stbtt_GetFontVMetrics(&face->info, &ascent, &descent, &lineGap);
  const float perEm = stbtt_ScaleForMappingEmToPixels(&face->info, 1);
  impl.ascent = ascent * perEm;
  impl.descent = descent * perEm;
  impl.lineGap = lineGap * perEm;
  impl.faces.push_back(std::move(face));
  return font;
}

bool Font::AddFallback(const std::string& path, std::string& error) {
  auto face = LoadFace(path, error);
  if (!face) return false;
  // Atlases already made learn the face's scale and keep their glyphs: a drawing side may
  // hold their pictures, so they are never swapped for new ones.
  for (auto& [size, atlas] : impl_->atlases)
    atlas->scales.push_back(stbtt_ScaleForMappingEmToPixels(&face->info, static_cast<float>(size)));
  impl_->faces.push_back(std::move(face));
  return true;
}

std::string Font::AssetsFile(bool bold) { return Assets::Root() + "/fonts/" + (bold ? kBoldFace : kRegularFace); }

Font* Font::Default(bool bold) {
  struct Slot {
    std::unique_ptr<Font> font;
    bool tried = false;
  };
  static std::array<Slot, 2> slots;
  Slot& slot = slots[bold ? 1 : 0];
  if (!slot.tried) {
    slot.tried = true;
    // The font is never committed: the assets folder holds it when the build copied it
    // there (the web package), otherwise the system's fonts-dejavu-core install serves.
    auto open = [](const std::string& file, std::string& error) {
      std::string systemError;
      auto font = FromFile(Assets::Root() + "/fonts/" + file, error);
      if (!font) font = FromFile(std::string(kSystemFontFolder) + "/" + file, systemError);
      return font;
    };
    std::string error;
    slot.font = open(bold ? kBoldFace : kRegularFace, error);
    if (!slot.font) {
      Debug::LogError(error + "; texts are not drawn");
    } else if (bold) {
      // The web package cuts the bold face down to Latin letters; names in other scripts
      // come from the regular face, which carries them all.
      std::string fallbackError;
      const bool added = slot.font->AddFallback(Assets::Root() + "/fonts/" + kRegularFace, fallbackError) ||
                         slot.font->AddFallback(std::string(kSystemFontFolder) + "/" + kRegularFace, fallbackError);
      if (!added) Debug::Log(fallbackError + "; bold text shows only the bold face's characters");
    }
  }
  return slot.font.get();
}

float Font::MeasureLine(std::string_view utf8, float pixelSize) {
  Atlas& atlas = impl_->AtlasFor(pixelSize);
  const float scale = pixelSize / static_cast<float>(atlas.bakeSize);
  float width = 0;
  std::vector<char32_t>& text = impl_->text;
  DecodeUtf8Into(utf8, text);
  JoinArabicLetters(text);
  for (char32_t c : text) width += impl_->GlyphFor(atlas, c).advance * scale;
  return width;
}

Font::Layout Font::LayOut(std::string_view utf8, float pixelSize, const UiRect& box, TextAnchor alignment,
                          bool wrap, float lineSpacing) {
  Layout out;
  LayOutInto(out, utf8, pixelSize, box, alignment, wrap, lineSpacing);
  return out;
}

void Font::LayOutInto(Layout& out, std::string_view utf8, float pixelSize, const UiRect& box, TextAnchor alignment,
                      bool wrap, float lineSpacing) {
  out.glyphs.clear();
  out.atlas = nullptr;
  out.width = out.height = 0;
  if (pixelSize <= 0) return;
  Atlas& atlas = impl_->AtlasFor(pixelSize);
  out.atlas = &atlas.texture;
  const float scale = pixelSize / static_cast<float>(atlas.bakeSize);
  auto advance = [&](char32_t c) { return impl_->GlyphFor(atlas, c).advance * scale; };

  // Break into lines of code points: one list of them all, and where each line but the
  // last ends, in room the font keeps from call to call.
  std::vector<char32_t>& text = impl_->text;
  std::vector<char32_t>& lineChars = impl_->lineChars;
  std::vector<size_t>& lineEnds = impl_->lineEnds;
  lineChars.clear();
  lineEnds.clear();
  float lastWidth = 0;
  DecodeUtf8Into(utf8, text);
  JoinArabicLetters(text);
  size_t i = 0;
  while (i < text.size()) {
    if (text[i] == U'\n') {
      lineEnds.push_back(lineChars.size());
      lastWidth = 0;
      ++i;
      continue;
    }
    // One word and the spaces after it.
    size_t end = i;
    while (end < text.size() && text[end] != U' ' && text[end] != U'\n') ++end;
    while (end < text.size() && text[end] == U' ') ++end;
    float wordWidth = 0, trimmed = 0;
    for (size_t k = i; k < end; ++k) {
      wordWidth += advance(text[k]);
      if (text[k] != U' ') trimmed = wordWidth;
    }
    const bool lineHasText = lineChars.size() > (lineEnds.empty() ? 0 : lineEnds.back());
    if (wrap && lineHasText && lastWidth + trimmed > box.width) {
      lineEnds.push_back(lineChars.size());
      lastWidth = 0;
    }
    for (size_t k = i; k < end; ++k) lineChars.push_back(text[k]);
    lastWidth += wordWidth;
    i = end;
  }
  const size_t lineCount = lineEnds.size() + 1;

  const float lineHeight = (impl_->ascent - impl_->descent + impl_->lineGap) * pixelSize * lineSpacing;
  const float blockHeight = lineHeight * static_cast<float>(lineCount);
  const int column = static_cast<int>(alignment) % 3;
  const int row = static_cast<int>(alignment) / 3;
  float top = box.y;
  if (row == 1) top = box.y + (box.height - blockHeight) / 2;
  if (row == 2) top = box.yMax() - blockHeight;
  out.height = blockHeight;

  std::vector<char32_t>& line = impl_->line;
  for (size_t l = 0; l < lineCount; ++l) {
    const size_t first = l == 0 ? 0 : lineEnds[l - 1];
    const size_t last = l < lineEnds.size() ? lineEnds[l] : lineChars.size();
    line.assign(lineChars.begin() + static_cast<std::ptrdiff_t>(first),
                lineChars.begin() + static_cast<std::ptrdiff_t>(last));
    ToDrawingOrder(line);
    // Trailing spaces do not push a centred or right-aligned line off centre.
    float width = 0, visible = 0;
    for (char32_t c : line) {
      width += advance(c);
      if (c != U' ') visible = width;
    }
    out.width = std::max(out.width, visible);
    float x = box.x;
    if (column == 1) x = box.x + (box.width - visible) / 2;
    if (column == 2) x = box.xMax() - visible;
    const float baseline = top + lineHeight * static_cast<float>(l) + impl_->ascent * pixelSize;
    for (char32_t c : line) {
      const Glyph& g = impl_->GlyphFor(atlas, c);
      if (g.width > 0) {
        out.glyphs.push_back({{x + g.xOffset * scale, baseline + g.yOffset * scale, static_cast<float>(g.width) * scale,
                               static_cast<float>(g.height) * scale},
                              {static_cast<float>(g.x), static_cast<float>(g.y), static_cast<float>(g.width),
                               static_cast<float>(g.height)}});
      }
      x += g.advance * scale;
    }
  }
}

std::vector<char32_t> DecodeUtf8(std::string_view text) {
  std::vector<char32_t> out;
  DecodeUtf8Into(text, out);
  return out;
}

void DecodeUtf8Into(std::string_view text, std::vector<char32_t>& out) {
  out.clear();
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    const unsigned char lead = static_cast<unsigned char>(text[i]);
    const int extra = lead < 0x80 ? 0 : (lead >> 5) == 0x6 ? 1 : (lead >> 4) == 0xE ? 2 : (lead >> 3) == 0x1E ? 3 : -1;
    if (extra < 0) {
      out.push_back(U'\uFFFD');
      ++i;
      continue;
    }
    char32_t c = extra == 0 ? lead : lead & (0x3F >> extra);
    bool good = true;
    for (int k = 1; k <= extra; ++k) {
      if (i + k >= text.size() || (static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) {
        good = false;
        break;
      }
      c = (c << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    }
    if (!good) {
      out.push_back(U'\uFFFD');
      ++i;
      continue;
    }
    out.push_back(c);
    i += extra + 1;
  }
}

// Splits the code point into groups of six bits from the top: U+20AC becomes E2 82 AC. The range
// is not checked.
void AppendUtf8(std::string& utf8, char32_t c) {
  if (c < 0x80) {
    utf8 += static_cast<char>(c);
  } else if (c < 0x800) {
    utf8 += static_cast<char>(0xC0 | (c >> 6));
    utf8 += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    utf8 += static_cast<char>(0xE0 | (c >> 12));
    utf8 += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    utf8 += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    utf8 += static_cast<char>(0xF0 | (c >> 18));
    utf8 += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    utf8 += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    utf8 += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// Steps back over continuation bytes (10xxxxxx) to the lead byte and cuts there, so a character of
// several bytes goes as a whole.
void PopLastCodePoint(std::string& utf8) {
  if (utf8.empty()) return;
  size_t cut = utf8.size() - 1;
  while (cut > 0 && (static_cast<unsigned char>(utf8[cut]) & 0xC0) == 0x80) --cut;
  utf8.resize(cut);
}

// Counts the bytes that are not continuation bytes, without decoding or checking the text.
size_t CodePointCount(std::string_view utf8) {
  size_t count = 0;
  for (char c : utf8)
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++count;
  return count;
}

std::string SingleLine(std::string_view utf8, size_t maxCodePoints) {
  std::string line;
  size_t count = 0;
  for (char32_t c : DecodeUtf8(utf8)) {
    if (IsControl(c)) continue;
    if (maxCodePoints > 0 && count == maxCodePoints) break;
    AppendUtf8(line, c);
    ++count;
  }
  return line;
}

}  // namespace engine
