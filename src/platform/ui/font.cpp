#include "platform/ui/font.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>

#include "platform/core/data/assets.h"
#include "platform/core/debug_log.h"
#include "platform/core/files/regular_file.h"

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

// The sizes atlases are baked at; text between two of them uses the bigger one.
constexpr std::array<int, 10> kBakeSizes = {12, 16, 24, 32, 48, 64, 96, 128, 192, 256};
constexpr int kFirstAtlasSide = 256;
constexpr int kMaxAtlasSide = 4096;
constexpr int kPadding = 2;
constexpr char32_t kFallback = U'?';
constexpr const char* kSystemFontFolder = "/usr/share/fonts/truetype/dejavu";
constexpr char32_t kExtras[] = {U'\u2013', U'\u2014', U'\u2018', U'\u2019', U'\u201C', U'\u201D', U'\u2022',
                                U'\u2026', U'\u20AC'};

std::vector<int> BakedCodePoints() {
  std::vector<int> points;
  for (int c = 32; c < 127; ++c) points.push_back(c);
  for (int c = 160; c < 256; ++c) points.push_back(c);
  for (char32_t c : kExtras) points.push_back(static_cast<int>(c));
  return points;
}

struct Atlas {
  int bakeSize = 0;
  Texture texture;
  std::vector<stbtt_packedchar> chars;
};

}  // namespace

struct Font::Impl {
  std::vector<unsigned char> file;
  stbtt_fontinfo info{};
  std::vector<int> codePoints = BakedCodePoints();
  std::map<char32_t, int> indexOf;
  std::map<int, std::unique_ptr<Atlas>> atlases;
  float ascent = 0, descent = 0, lineGap = 0;  // per em

  const Atlas* AtlasFor(float pixelSize) {
    int bake = kBakeSizes.back();
    for (int size : kBakeSizes)
      if (size >= pixelSize) {
        bake = size;
        break;
      }
    auto& slot = atlases[bake];
    if (!slot) slot = Bake(bake);
    return slot.get();
  }

  std::unique_ptr<Atlas> Bake(int bakeSize) {
    auto atlas = std::make_unique<Atlas>();
    atlas->bakeSize = bakeSize;
    atlas->chars.resize(codePoints.size());
    stbtt_pack_range range{};
    range.font_size = STBTT_POINT_SIZE(static_cast<float>(bakeSize));
    range.array_of_unicode_codepoints = codePoints.data();
    range.num_chars = static_cast<int>(codePoints.size());
    range.chardata_for_range = atlas->chars.data();
    for (int side = kFirstAtlasSide; side <= kMaxAtlasSide; side *= 2) {
      std::vector<unsigned char> coverage(static_cast<size_t>(side) * side);
      stbtt_pack_context pack;
      if (!stbtt_PackBegin(&pack, coverage.data(), side, side, 0, kPadding, nullptr)) break;
      stbtt_PackSetOversampling(&pack, 1, 1);
      const bool packed = stbtt_PackFontRanges(&pack, file.data(), 0, &range, 1) != 0;
      stbtt_PackEnd(&pack);
      if (!packed) continue;
      atlas->texture.width = side;
      atlas->texture.height = side;
      atlas->texture.rgba.resize(coverage.size() * 4);
      for (size_t i = 0; i < coverage.size(); ++i) {
        atlas->texture.rgba[i * 4 + 0] = 255;
        atlas->texture.rgba[i * 4 + 1] = 255;
        atlas->texture.rgba[i * 4 + 2] = 255;
        atlas->texture.rgba[i * 4 + 3] = coverage[i];
      }
      return atlas;
    }
    return atlas;  // empty: draws nothing rather than failing the frame
  }

  int GlyphIndex(char32_t c) const {
    if (auto it = indexOf.find(c); it != indexOf.end()) return it->second;
    return indexOf.at(kFallback);
  }

  float Advance(const Atlas& atlas, char32_t c, float scale) const {
    if (atlas.chars.empty()) return 0;
    return atlas.chars[GlyphIndex(c)].xadvance * scale;
  }
};

Font::Font() : impl_(std::make_unique<Impl>()) {}
Font::~Font() = default;

std::unique_ptr<Font> Font::FromFile(const std::string& path, std::string& error) {
  const RegularFileRead read = ReadDataFile(path);
  if (read.problem == RegularFileRead::Problem::Missing) {
    error = path + ": no such font file (the build copies it from fonts-dejavu-core)";
    return nullptr;
  }
  if (read.error) {
    error = path + ": " + *read.error;
    return nullptr;
  }
  std::unique_ptr<Font> font(new Font());
  Impl& impl = *font->impl_;
  impl.file.assign(read.text.begin(), read.text.end());
  if (!stbtt_InitFont(&impl.info, impl.file.data(), stbtt_GetFontOffsetForIndex(impl.file.data(), 0))) {
    error = path + ": not a TrueType font";
    return nullptr;
  }
  for (size_t i = 0; i < impl.codePoints.size(); ++i) impl.indexOf[static_cast<char32_t>(impl.codePoints[i])] = static_cast<int>(i);
  int ascent = 0, descent = 0, lineGap = 0;
  stbtt_GetFontVMetrics(&impl.info, &ascent, &descent, &lineGap);
  const float perEm = stbtt_ScaleForMappingEmToPixels(&impl.info, 1);
  impl.ascent = ascent * perEm;
  impl.descent = descent * perEm;
  impl.lineGap = lineGap * perEm;
  return font;
}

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
    const std::string file = bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf";
    std::string error;
    slot.font = FromFile(Assets::Root() + "/fonts/" + file, error);
    if (!slot.font) {
      std::string systemError;
      slot.font = FromFile(std::string(kSystemFontFolder) + "/" + file, systemError);
    }
    if (!slot.font) Debug::LogError(error + "; texts are not drawn");
  }
  return slot.font.get();
}

float Font::MeasureLine(std::string_view utf8, float pixelSize) {
  const Atlas* atlas = impl_->AtlasFor(pixelSize);
  const float scale = pixelSize / static_cast<float>(atlas->bakeSize);
  float width = 0;
  for (char32_t c : DecodeUtf8(utf8)) width += impl_->Advance(*atlas, c, scale);
  return width;
}

Font::Layout Font::LayOut(std::string_view utf8, float pixelSize, const UiRect& box, TextAnchor alignment,
                          bool wrap, float lineSpacing) {
  Layout out;
  if (pixelSize <= 0) return out;
  const Atlas* atlas = impl_->AtlasFor(pixelSize);
  if (atlas->chars.empty()) return out;
  out.atlas = &atlas->texture;
  const float scale = pixelSize / static_cast<float>(atlas->bakeSize);

  // Break into lines of code points.
  std::vector<std::vector<char32_t>> lines(1);
  std::vector<float> widths(1, 0);
  const std::vector<char32_t> text = DecodeUtf8(utf8);
  size_t i = 0;
  while (i < text.size()) {
    if (text[i] == U'\n') {
      lines.emplace_back();
      widths.push_back(0);
      ++i;
      continue;
    }
    // One word and the spaces after it.
    size_t end = i;
    while (end < text.size() && text[end] != U' ' && text[end] != U'\n') ++end;
    while (end < text.size() && text[end] == U' ') ++end;
    float wordWidth = 0, trimmed = 0;
    for (size_t k = i; k < end; ++k) {
      wordWidth += impl_->Advance(*atlas, text[k], scale);
      if (text[k] != U' ') trimmed = wordWidth;
    }
    if (wrap && !lines.back().empty() && widths.back() + trimmed > box.width) {
      lines.emplace_back();
      widths.push_back(0);
    }
    for (size_t k = i; k < end; ++k) lines.back().push_back(text[k]);
    widths.back() += wordWidth;
    i = end;
  }

  const float lineHeight = (impl_->ascent - impl_->descent + impl_->lineGap) * pixelSize * lineSpacing;
  const float blockHeight = lineHeight * static_cast<float>(lines.size());
  const int column = static_cast<int>(alignment) % 3;
  const int row = static_cast<int>(alignment) / 3;
  float top = box.y;
  if (row == 1) top = box.y + (box.height - blockHeight) / 2;
  if (row == 2) top = box.yMax() - blockHeight;
  out.height = blockHeight;

  for (size_t l = 0; l < lines.size(); ++l) {
    // Trailing spaces do not push a centred or right-aligned line off centre.
    float width = 0, visible = 0;
    for (char32_t c : lines[l]) {
      width += impl_->Advance(*atlas, c, scale);
      if (c != U' ') visible = width;
    }
    out.width = std::max(out.width, visible);
    float x = box.x;
    if (column == 1) x = box.x + (box.width - visible) / 2;
    if (column == 2) x = box.xMax() - visible;
    const float baseline = top + lineHeight * static_cast<float>(l) + impl_->ascent * pixelSize;
    for (char32_t c : lines[l]) {
      const stbtt_packedchar& g = atlas->chars[impl_->GlyphIndex(c)];
      if (g.x1 > g.x0 && g.y1 > g.y0) {
        const float w = static_cast<float>(atlas->texture.width), h = static_cast<float>(atlas->texture.height);
        out.glyphs.push_back({{x + g.xoff * scale, baseline + g.yoff * scale, (g.xoff2 - g.xoff) * scale,
                               (g.yoff2 - g.yoff) * scale},
                              {g.x0 / w, g.y0 / h, (g.x1 - g.x0) / w, (g.y1 - g.y0) / h}});
      }
      x += g.xadvance * scale;
    }
  }
  return out;
}

std::vector<char32_t> DecodeUtf8(std::string_view text) {
  std::vector<char32_t> out;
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
  return out;
}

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

void PopLastCodePoint(std::string& utf8) {
  if (utf8.empty()) return;
  size_t cut = utf8.size() - 1;
  while (cut > 0 && (static_cast<unsigned char>(utf8[cut]) & 0xC0) == 0x80) --cut;
  utf8.resize(cut);
}

size_t CodePointCount(std::string_view utf8) {
  size_t count = 0;
  for (char c : utf8)
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++count;
  return count;
}

}  // namespace engine
