/*
 * Converts colours between linear float components, hue-saturation-value triples and hex text. Hex
 * parsing and printing share a scale of 255 and work one two-digit channel at a time, so only 8
 * bits per channel survive a trip through text. The HSV pair splits the hue circle into six
 * sectors and leans on Mathf::Repeat for wrapping, whose result may equal the upper bound, so both
 * directions handle a hue of exactly 1.
 */
#include "platform/base/math/color.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <ostream>

#include "platform/base/math/mathf.h"

namespace engine {

namespace {

constexpr float kChannelMax = 255.0f;
constexpr size_t kHexLengthRGB = 7;
constexpr size_t kHexLengthRGBA = 9;
constexpr char kHexDigits[] = "0123456789ABCDEF";

std::optional<int> HexDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return std::nullopt;
}

// Needs at least two characters, which FromHex ensures by checking the length first. "80" gives 8
// * 16 + 0 = 128, then 128 / 255, about 0.502.
std::optional<float> ParseChannel(std::string_view pair) {
  const auto high = HexDigitValue(pair[0]);
  const auto low = HexDigitValue(pair[1]);
  if (!high || !low) return std::nullopt;
  return static_cast<float>(*high * 16 + *low) / kChannelMax;
}

// Clamping first keeps value in 0 to 255, so both digit lookups stay inside the table. A channel
// of 0.5 gives 127.5, which rounds to the even 128 and prints "80".
void AppendChannel(std::string& out, float channel) {
  const int value = Mathf::RoundToInt(Mathf::Clamp01(channel) * kChannelMax);
  out += kHexDigits[value >> 4];
  out += kHexDigits[value & 0xF];
}

}  // namespace

Color Color::Lerp(Color from, Color to, float t) { return from + (to - from) * Mathf::Clamp01(t); }

void RGBToHSV(Color rgb, float& h, float& s, float& v) {
  const float maxChannel = std::max({rgb.r, rgb.g, rgb.b});
  const float minChannel = std::min({rgb.r, rgb.g, rgb.b});
  const float range = maxChannel - minChannel;
  v = maxChannel;
  s = maxChannel > 0.0f ? range / maxChannel : 0.0f;
  // Greys have no hue; returning here also avoids dividing by a zero range below.
  if (range <= 0.0f) {
    h = 0.0f;
    return;
  }
  float sixths;
  if (maxChannel == rgb.r) {
    sixths = (rgb.g - rgb.b) / range;
  } else if (maxChannel == rgb.g) {
    sixths = 2.0f + (rgb.b - rgb.r) / range;
  } else {
    sixths = 4.0f + (rgb.r - rgb.g) / range;
  }
  // Reds that lean to blue come out negative and must wrap: (1, 0, 0.5) gives sixths -0.5, so h is
  // about 0.917.
  h = Mathf::Repeat(sixths / 6.0f, 1.0f);
  if (h >= 1.0f) h = 0.0f;
}

Color HSVToRGB(float h, float s, float v, bool hdr) {
  h = Mathf::Repeat(h, 1.0f);
  s = Mathf::Clamp01(s);
  const float sixths = h * 6.0f;
  // A wrapped hue of exactly 1 gives sixths 6; the cap keeps it in the last sector with f = 1,
  // which is the same red as hue 0.
  const int sector = std::min(static_cast<int>(sixths), 5);
  const float f = sixths - static_cast<float>(sector);
  const float p = v * (1.0f - s);
  const float q = v * (1.0f - s * f);
  const float t = v * (1.0f - s * (1.0f - f));
  Color rgb;
  // In each sector one channel holds v, one holds the low p, and the third falls (q) or rises (t).
  // Hue 0.25 with s = v = 1 gives sector 1 and f = 0.5, so the colour is (0.5, 1, 0).
  switch (sector) {
    case 0: rgb = {v, t, p, 1}; break;
    case 1: rgb = {q, v, p, 1}; break;
    case 2: rgb = {p, v, t, 1}; break;
    case 3: rgb = {p, q, v, 1}; break;
    case 4: rgb = {t, p, v, 1}; break;
    default: rgb = {v, p, q, 1}; break;
  }
  if (!hdr) {
    rgb.r = Mathf::Clamp01(rgb.r);
    rgb.g = Mathf::Clamp01(rgb.g);
    rgb.b = Mathf::Clamp01(rgb.b);
  }
  return rgb;
}

std::optional<Color> FromHex(std::string_view text) {
  if (text.size() != kHexLengthRGB && text.size() != kHexLengthRGBA) return std::nullopt;
  if (text[0] != '#') return std::nullopt;
  Color color;
  float* channels[] = {&color.r, &color.g, &color.b, &color.a};
  // Seven characters give 3 channels and nine give 4. With 3, alpha keeps its default of 1.
  const size_t channelCount = (text.size() - 1) / 2;
  for (size_t i = 0; i < channelCount; ++i) {
    const auto value = ParseChannel(text.substr(1 + i * 2, 2));
    if (!value) return std::nullopt;
    *channels[i] = *value;
  }
  return color;
}

std::string ToHex(Color color) {
  std::string out = "#";
  AppendChannel(out, color.r);
  AppendChannel(out, color.g);
  AppendChannel(out, color.b);
  AppendChannel(out, color.a);
  return out;
}

std::ostream& operator<<(std::ostream& out, Color color) {
  return out << "RGBA(" << color.r << ", " << color.g << ", " << color.b << ", " << color.a << ')';
}

}  // namespace engine
