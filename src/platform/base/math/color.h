#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

// Linear RGBA colour with float components; components above 1 are allowed (HDR).
namespace engine {

struct Color {
  float r = 0, g = 0, b = 0, a = 1;

  static constexpr Color white() { return {1, 1, 1, 1}; }
  static constexpr Color black() { return {0, 0, 0, 1}; }
  static constexpr Color red() { return {1, 0, 0, 1}; }
  static constexpr Color green() { return {0, 1, 0, 1}; }
  static constexpr Color blue() { return {0, 0, 1, 1}; }
  static constexpr Color yellow() { return {1, 0.92156863f, 0.015686275f, 1}; }
  static constexpr Color clear() { return {0, 0, 0, 0}; }
  static constexpr Color gray() { return {0.5f, 0.5f, 0.5f, 1}; }

  // Every component, alpha included; t is clamped to [0, 1].
  static Color Lerp(Color from, Color to, float t);
};

constexpr Color operator+(Color x, Color y) { return {x.r + y.r, x.g + y.g, x.b + y.b, x.a + y.a}; }
constexpr Color operator-(Color x, Color y) { return {x.r - y.r, x.g - y.g, x.b - y.b, x.a - y.a}; }
constexpr Color operator*(Color x, Color y) { return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a}; }
constexpr Color operator*(Color c, float s) { return {c.r * s, c.g * s, c.b * s, c.a * s}; }
constexpr Color operator*(float s, Color c) { return c * s; }
constexpr Color operator/(Color c, float s) { return {c.r / s, c.g / s, c.b / s, c.a / s}; }
// Exact; compare computed colours with a tolerance.
constexpr bool operator==(Color x, Color y) {
  return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a;
}

// Hue, saturation and value of the colour's RGB, each in [0, 1] for colours in [0, 1];
// the value of an HDR colour is its largest component and may exceed 1.
void RGBToHSV(Color rgb, float& h, float& s, float& v);
// Opaque colour from hue (wrapped into [0, 1)), saturation (clamped) and value. With hdr,
// a value above 1 gives components above 1; without, components are clamped to [0, 1].
Color HSVToRGB(float h, float s, float v, bool hdr = true);

// "#RRGGBB" (opaque) or "#RRGGBBAA", hex digits in either case; nullopt for anything else.
std::optional<Color> FromHex(std::string_view text);
// "#RRGGBBAA" with components clamped to [0, 1] and rounded to 8 bits.
std::string ToHex(Color color);

std::ostream& operator<<(std::ostream& out, Color color);

}  // namespace engine
