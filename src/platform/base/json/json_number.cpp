#include "platform/base/json/json_number.h"

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace engine {
namespace {

// Fixed notation from 10^kLowestFixedExponent up to below 10^kHighestFixedExponent.
constexpr int kLowestFixedExponent = -4;
constexpr int kHighestFixedExponent = 15;

// The window the scaled boundaries' binary exponent is brought into, so the integral part
// of each fits 32 bits and the digits come out of plain integer steps.
constexpr int kAlpha = -60;
constexpr int kGamma = -32;

// f * 2^e with a 64-bit significand.
struct Binary {
  std::uint64_t f = 0;
  int e = 0;
};

Binary Minus(Binary x, Binary y) { return {x.f - y.f, x.e}; }

// The upper 64 bits of the product, rounded half up.
Binary Times(Binary x, Binary y) {
  const std::uint64_t xLow = x.f & 0xFFFFFFFFu, xHigh = x.f >> 32;
  const std::uint64_t yLow = y.f & 0xFFFFFFFFu, yHigh = y.f >> 32;
  const std::uint64_t lowLow = xLow * yLow, lowHigh = xLow * yHigh;
  const std::uint64_t highLow = xHigh * yLow, highHigh = xHigh * yHigh;
  std::uint64_t middle = (lowLow >> 32) + (lowHigh & 0xFFFFFFFFu) + (highLow & 0xFFFFFFFFu);
  middle += std::uint64_t{1} << 31;
  return {highHigh + (highLow >> 32) + (lowHigh >> 32) + (middle >> 32), x.e + y.e + 64};
}

Binary Normalized(Binary x) {
  const int shift = std::countl_zero(x.f);
  return {x.f << shift, x.e - shift};
}

Binary NormalizedTo(Binary x, int exponent) { return {x.f << (x.e - exponent), exponent}; }

// The value and the midpoints to its neighbours, all with the upper one's exponent.
struct Boundaries {
  Binary value, lower, upper;
};

Boundaries BoundariesOf(double number) {
  constexpr int kSignificandBits = 52;
  constexpr int kBias = 1075;
  constexpr std::uint64_t kHiddenBit = std::uint64_t{1} << kSignificandBits;
  std::uint64_t bits = 0;
  static_assert(sizeof bits == sizeof number);
  std::memcpy(&bits, &number, sizeof bits);
  const std::uint64_t exponentBits = bits >> kSignificandBits;
  const std::uint64_t fraction = bits & (kHiddenBit - 1);
  const Binary value = exponentBits == 0 ? Binary{fraction, 1 - kBias}
                                         : Binary{fraction + kHiddenBit, static_cast<int>(exponentBits) - kBias};
  // At a power of two the next number down is half as far away as the next one up.
  const bool lowerIsCloser = fraction == 0 && exponentBits > 1;
  const Binary upper = Normalized({2 * value.f + 1, value.e - 1});
  const Binary lower = lowerIsCloser ? Binary{4 * value.f - 1, value.e - 2} : Binary{2 * value.f - 1, value.e - 1};
  return {Normalized(value), NormalizedTo(lower, upper.e), upper};
}

// 10^k with a normalised 64-bit significand, for every eighth k from -300 to 324.
struct CachedPower {
  std::uint64_t f;
  int e;
  int k;
};

constexpr std::array<CachedPower, 79> kCachedPowers = {{
    {0xAB70FE17C79AC6CA, -1060, -300},
    {0xFF77B1FCBEBCDC4F, -1034, -292},
    {0xBE5691EF416BD60C, -1007, -284},
    {0x8DD01FAD907FFC3C, -980, -276},
    {0xD3515C2831559A83, -954, -268},
    {0x9D71AC8FADA6C9B5, -927, -260},
    {0xEA9C227723EE8BCB, -901, -252},
    {0xAECC49914078536D, -874, -244},
    {0x823C12795DB6CE57, -847, -236},
    {0xC21094364DFB5637, -821, -228},
    {0x9096EA6F3848984F, -794, -220},
    {0xD77485CB25823AC7, -768, -212},
    {0xA086CFCD97BF97F4, -741, -204},
    {0xEF340A98172AACE5, -715, -196},
    {0xB23867FB2A35B28E, -688, -188},
    {0x84C8D4DFD2C63F3B, -661, -180},
    {0xC5DD44271AD3CDBA, -635, -172},
    {0x936B9FCEBB25C996, -608, -164},
    {0xDBAC6C247D62A584, -582, -156},
    {0xA3AB66580D5FDAF6, -555, -148},
    {0xF3E2F893DEC3F126, -529, -140},
    {0xB5B5ADA8AAFF80B8, -502, -132},
    {0x87625F056C7C4A8B, -475, -124},
    {0xC9BCFF6034C13053, -449, -116},
    {0x964E858C91BA2655, -422, -108},
    {0xDFF9772470297EBD, -396, -100},
    {0xA6DFBD9FB8E5B88F, -369, -92},
    {0xF8A95FCF88747D94, -343, -84},
    {0xB94470938FA89BCF, -316, -76},
    {0x8A08F0F8BF0F156B, -289, -68},
    {0xCDB02555653131B6, -263, -60},
    {0x993FE2C6D07B7FAC, -236, -52},
    {0xE45C10C42A2B3B06, -210, -44},
    {0xAA242499697392D3, -183, -36},
    {0xFD87B5F28300CA0E, -157, -28},
    {0xBCE5086492111AEB, -130, -20},
    {0x8CBCCC096F5088CC, -103, -12},
    {0xD1B71758E219652C, -77, -4},
    {0x9C40000000000000, -50, 4},
    {0xE8D4A51000000000, -24, 12},
    {0xAD78EBC5AC620000, 3, 20},
    {0x813F3978F8940984, 30, 28},
    {0xC097CE7BC90715B3, 56, 36},
    {0x8F7E32CE7BEA5C70, 83, 44},
    {0xD5D238A4ABE98068, 109, 52},
    {0x9F4F2726179A2245, 136, 60},
    {0xED63A231D4C4FB27, 162, 68},
    {0xB0DE65388CC8ADA8, 189, 76},
    {0x83C7088E1AAB65DB, 216, 84},
    {0xC45D1DF942711D9A, 242, 92},
    {0x924D692CA61BE758, 269, 100},
    {0xDA01EE641A708DEA, 295, 108},
    {0xA26DA3999AEF774A, 322, 116},
    {0xF209787BB47D6B85, 348, 124},
    {0xB454E4A179DD1877, 375, 132},
    {0x865B86925B9BC5C2, 402, 140},
    {0xC83553C5C8965D3D, 428, 148},
    {0x952AB45CFA97A0B3, 455, 156},
    {0xDE469FBD99A05FE3, 481, 164},
    {0xA59BC234DB398C25, 508, 172},
    {0xF6C69A72A3989F5C, 534, 180},
    {0xB7DCBF5354E9BECE, 561, 188},
    {0x88FCF317F22241E2, 588, 196},
    {0xCC20CE9BD35C78A5, 614, 204},
    {0x98165AF37B2153DF, 641, 212},
    {0xE2A0B5DC971F303A, 667, 220},
    {0xA8D9D1535CE3B396, 694, 228},
    {0xFB9B7CD9A4A7443C, 720, 236},
    {0xBB764C4CA7A44410, 747, 244},
    {0x8BAB8EEFB6409C1A, 774, 252},
    {0xD01FEF10A657842C, 800, 260},
    {0x9B10A4E5E9913129, 827, 268},
    {0xE7109BFBA19C0C9D, 853, 276},
    {0xAC2820D9623BF429, 880, 284},
    {0x80444B5E7AA7CF85, 907, 292},
    {0xBF21E44003ACDD2D, 933, 300},
    {0x8E679C2F5E44FF8F, 960, 308},
    {0xD433179D9C8CB841, 986, 316},
    {0x9E19DB92B4E31BA9, 1013, 324},
}};

// A power of ten c with kAlpha <= c.e + e + 64 <= kGamma.
CachedPower CachedPowerFor(int e) {
  constexpr int kFirstPower = -300;
  constexpr int kPowerStep = 8;
  const int f = kAlpha - e - 1;
  // ceil(f * log10(2))
  const int k = (f * 78913) / (1 << 18) + static_cast<int>(f > 0);
  const int index = (-kFirstPower + k + (kPowerStep - 1)) / kPowerStep;
  return kCachedPowers[static_cast<std::size_t>(index)];
}

// The largest power of ten not above n (n > 0), and its count of digits.
int LargestPowerOfTen(std::uint32_t n, std::uint32_t& power) {
  int digits = 1;
  power = 1;
  while (digits < 10 && n / power >= 10) {
    power *= 10;
    ++digits;
  }
  return digits;
}

// Steps the last digit down while that brings the digits closer to the value and keeps
// them inside the boundaries.
void RoundTowardsValue(char* digits, int length, std::uint64_t distance, std::uint64_t delta, std::uint64_t rest,
                       std::uint64_t tenToK) {
  while (rest < distance && delta - rest >= tenToK &&
         (rest + tenToK < distance || distance - rest > rest + tenToK - distance)) {
    --digits[length - 1];
    rest += tenToK;
  }
}

// The digits of a number between lower and upper (same exponent, within the window),
// as close to value as the scaled bounds allow; the number is digits * 10^exponent.
void GenerateDigits(char* digits, int& length, int& exponent, Binary lower, Binary value, Binary upper) {
  std::uint64_t delta = Minus(upper, lower).f;
  std::uint64_t distance = Minus(upper, value).f;
  const int shift = -upper.e;
  const std::uint64_t one = std::uint64_t{1} << shift;
  auto integral = static_cast<std::uint32_t>(upper.f >> shift);
  std::uint64_t fractional = upper.f & (one - 1);

  std::uint32_t power = 1;
  int remaining = LargestPowerOfTen(integral, power);
  while (remaining > 0) {
    digits[length++] = static_cast<char>('0' + integral / power);
    integral %= power;
    --remaining;
    const std::uint64_t rest = (std::uint64_t{integral} << shift) + fractional;
    if (rest <= delta) {
      exponent += remaining;
      RoundTowardsValue(digits, length, distance, delta, rest, std::uint64_t{power} << shift);
      return;
    }
    power /= 10;
  }
  int fractionDigits = 0;
  for (;;) {
    fractional *= 10;
    digits[length++] = static_cast<char>('0' + (fractional >> shift));
    fractional &= one - 1;
    ++fractionDigits;
    delta *= 10;
    distance *= 10;
    if (fractional <= delta) break;
  }
  exponent -= fractionDigits;
  RoundTowardsValue(digits, length, distance, delta, fractional, one);
}

// The digits of a finite number > 0: it is digits * 10^exponent.
void ShortestDigits(double number, char* digits, int& length, int& exponent) {
  const Boundaries bounds = BoundariesOf(number);
  const CachedPower cached = CachedPowerFor(bounds.upper.e);
  const Binary power{cached.f, cached.e};
  const Binary value = Times(bounds.value, power);
  const Binary lower = Times(bounds.lower, power);
  const Binary upper = Times(bounds.upper, power);
  // One unit in from each side: the products are off by up to one unit.
  exponent = -cached.k;
  GenerateDigits(digits, length, exponent, {lower.f + 1, lower.e}, value, {upper.f - 1, upper.e});
}

void AppendExponent(std::string& out, int exponent) {
  out += exponent < 0 ? '-' : '+';
  const int magnitude = std::abs(exponent);
  if (magnitude >= 100) out += static_cast<char>('0' + magnitude / 100);
  out += static_cast<char>('0' + magnitude / 10 % 10);
  out += static_cast<char>('0' + magnitude % 10);
}

}  // namespace

void AppendJsonReal(std::string& out, double value) {
  if (!std::isfinite(value)) {
    out += "null";
    return;
  }
  if (std::signbit(value)) {
    out += '-';
    value = -value;
  }
  if (value == 0) {
    out += "0.0";
    return;
  }
  char digits[32];
  int length = 0, exponent = 0;
  ShortestDigits(value, digits, length, exponent);
  const std::string_view text(digits, static_cast<std::size_t>(length));
  // The decimal point comes after `point` digits.
  const int point = length + exponent;
  if (length <= point && point <= kHighestFixedExponent) {
    out += text;
    out.append(static_cast<std::size_t>(point - length), '0');
    out += ".0";
  } else if (0 < point && point <= kHighestFixedExponent) {
    out += text.substr(0, static_cast<std::size_t>(point));
    out += '.';
    out += text.substr(static_cast<std::size_t>(point));
  } else if (kLowestFixedExponent < point && point <= 0) {
    out += "0.";
    out.append(static_cast<std::size_t>(-point), '0');
    out += text;
  } else {
    out += text[0];
    if (length > 1) {
      out += '.';
      out += text.substr(1);
    }
    out += 'e';
    AppendExponent(out, point - 1);
  }
}

}  // namespace engine
