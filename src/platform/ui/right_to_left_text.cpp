#include "platform/ui/right_to_left_text.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>

namespace engine {
namespace {

enum class Joining : uint8_t { None, Right, Dual, Transparent };

// The presentation forms of U+0621..U+064A: isolated, final, initial, medial; 0 where a
// letter has no such form (it joins on the right only, or not at all).
struct ArabicForms {
  char32_t isolated, final, initial, medial;
};
constexpr char32_t kFirstArabicLetter = 0x0621;
constexpr ArabicForms kArabicForms[] = {
    {0xFE80, 0, 0, 0},                 // hamza
    {0xFE81, 0xFE82, 0, 0},            // alef with madda
    {0xFE83, 0xFE84, 0, 0},            // alef with hamza above
    {0xFE85, 0xFE86, 0, 0},            // waw with hamza
    {0xFE87, 0xFE88, 0, 0},            // alef with hamza below
    {0xFE89, 0xFE8A, 0xFE8B, 0xFE8C},  // yeh with hamza
    {0xFE8D, 0xFE8E, 0, 0},            // alef
    {0xFE8F, 0xFE90, 0xFE91, 0xFE92},  // beh
    {0xFE93, 0xFE94, 0, 0},            // teh marbuta
    {0xFE95, 0xFE96, 0xFE97, 0xFE98},  // teh
    {0xFE99, 0xFE9A, 0xFE9B, 0xFE9C},  // theh
    {0xFE9D, 0xFE9E, 0xFE9F, 0xFEA0},  // jeem
    {0xFEA1, 0xFEA2, 0xFEA3, 0xFEA4},  // hah
    {0xFEA5, 0xFEA6, 0xFEA7, 0xFEA8},  // khah
    {0xFEA9, 0xFEAA, 0, 0},            // dal
    {0xFEAB, 0xFEAC, 0, 0},            // thal
    {0xFEAD, 0xFEAE, 0, 0},            // reh
    {0xFEAF, 0xFEB0, 0, 0},            // zain
    {0xFEB1, 0xFEB2, 0xFEB3, 0xFEB4},  // seen
    {0xFEB5, 0xFEB6, 0xFEB7, 0xFEB8},  // sheen
    {0xFEB9, 0xFEBA, 0xFEBB, 0xFEBC},  // sad
    {0xFEBD, 0xFEBE, 0xFEBF, 0xFEC0},  // dad
    {0xFEC1, 0xFEC2, 0xFEC3, 0xFEC4},  // tah
    {0xFEC5, 0xFEC6, 0xFEC7, 0xFEC8},  // zah
    {0xFEC9, 0xFECA, 0xFECB, 0xFECC},  // ain
    {0xFECD, 0xFECE, 0xFECF, 0xFED0},  // ghain
    {0, 0, 0, 0},                      // U+063B..U+063F: not in the presentation block
    {0, 0, 0, 0},
    {0, 0, 0, 0},
    {0, 0, 0, 0},
    {0, 0, 0, 0},
    {0, 0, 0, 0},                      // tatweel: joins both sides as it is
    {0xFED1, 0xFED2, 0xFED3, 0xFED4},  // feh
    {0xFED5, 0xFED6, 0xFED7, 0xFED8},  // qaf
    {0xFED9, 0xFEDA, 0xFEDB, 0xFEDC},  // kaf
    {0xFEDD, 0xFEDE, 0xFEDF, 0xFEE0},  // lam
    {0xFEE1, 0xFEE2, 0xFEE3, 0xFEE4},  // meem
    {0xFEE5, 0xFEE6, 0xFEE7, 0xFEE8},  // noon
    {0xFEE9, 0xFEEA, 0xFEEB, 0xFEEC},  // heh
    {0xFEED, 0xFEEE, 0, 0},            // waw
    {0xFEEF, 0xFEF0, 0, 0},            // alef maksura
    {0xFEF1, 0xFEF2, 0xFEF3, 0xFEF4},  // yeh
};
constexpr char32_t kLastArabicLetter = kFirstArabicLetter + std::size(kArabicForms) - 1;
constexpr char32_t kTatweel = 0x0640;
constexpr char32_t kLam = 0x0644;

// Lam followed by one of the alefs: the ligature alone and joined on its right.
struct LamAlef {
  char32_t alef, isolated, final;
};
constexpr LamAlef kLamAlefs[] = {
    {0x0622, 0xFEF5, 0xFEF6}, {0x0623, 0xFEF7, 0xFEF8}, {0x0625, 0xFEF9, 0xFEFA}, {0x0627, 0xFEFB, 0xFEFC}};

bool IsArabicMark(char32_t c) { return (c >= 0x064B && c <= 0x065F) || c == 0x0670; }
bool IsHebrewMark(char32_t c) { return (c >= 0x0591 && c <= 0x05BD) || c == 0x05BF || c == 0x05C1 || c == 0x05C2 || c == 0x05C4 || c == 0x05C5 || c == 0x05C7; }
// Marks of the scripts a face draws: they sit on the letter before them.
bool IsCombiningMark(char32_t c) { return IsArabicMark(c) || IsHebrewMark(c) || (c >= 0x0300 && c <= 0x036F); }

Joining JoiningOf(char32_t c) {
  if (IsArabicMark(c)) return Joining::Transparent;
  if (c == kTatweel) return Joining::Dual;
  if (c < kFirstArabicLetter || c > kLastArabicLetter) return Joining::None;
  const ArabicForms& forms = kArabicForms[c - kFirstArabicLetter];
  if (forms.isolated == 0) return Joining::None;
  return forms.initial != 0 ? Joining::Dual : Joining::Right;
}

// The nearest letter before or after i that is not a mark, or npos.
size_t Neighbour(const std::vector<char32_t>& text, size_t i, int step) {
  for (size_t k = i + step; k < text.size(); k += step)
    if (JoiningOf(text[k]) != Joining::Transparent) return k;
  return static_cast<size_t>(-1);
}

enum class Direction : uint8_t { Left, Right, Number, Neutral };

Direction DirectionOf(char32_t c) {
  if ((c >= 0x0590 && c <= 0x08FF) || (c >= 0xFB1D && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFF)) {
    if (c >= 0x0660 && c <= 0x0669) return Direction::Number;  // Arabic-Indic digits run left to right
    return Direction::Right;
  }
  if (c >= U'0' && c <= U'9') return Direction::Number;
  if (c < 0x80) return ((c | 0x20) >= U'a' && (c | 0x20) <= U'z') ? Direction::Left : Direction::Neutral;
  if ((c >= 0x2000 && c <= 0x206F) || c == 0xA0 || (c >= 0xA1 && c <= 0xBF) || c == 0xD7 || c == 0xF7) return Direction::Neutral;
  return Direction::Left;
}

char32_t Mirrored(char32_t c) {
  constexpr std::pair<char32_t, char32_t> kPairs[] = {{U'(', U')'}, {U'[', U']'}, {U'{', U'}'}, {U'<', U'>'}, {0xAB, 0xBB}};
  for (auto [open, close] : kPairs) {
    if (c == open) return close;
    if (c == close) return open;
  }
  return c;
}

}  // namespace

void JoinArabicLetters(std::vector<char32_t>& text) {
  // Most text has no Arabic: it is left as it is, without a copy.
  if (std::none_of(text.begin(), text.end(), [](char32_t c) { return JoiningOf(c) != Joining::None; })) return;
  std::vector<char32_t> joined;
  joined.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const char32_t c = text[i];
    const Joining joining = JoiningOf(c);
    if (joining != Joining::Dual && joining != Joining::Right) {
      joined.push_back(c);
      continue;
    }
    const size_t before = Neighbour(text, i, -1), after = Neighbour(text, i, 1);
    const bool joinsBefore = before != static_cast<size_t>(-1) && JoiningOf(text[before]) == Joining::Dual;
    if (c == kLam && after == i + 1) {
      const auto alef = std::find_if(std::begin(kLamAlefs), std::end(kLamAlefs),
                                     [&](const LamAlef& l) { return l.alef == text[after]; });
      if (alef != std::end(kLamAlefs)) {
        joined.push_back(joinsBefore ? alef->final : alef->isolated);
        ++i;
        continue;
      }
    }
    if (c == kTatweel) {
      joined.push_back(c);
      continue;
    }
    const bool joinsAfter = joining == Joining::Dual && after != static_cast<size_t>(-1) &&
                            (JoiningOf(text[after]) == Joining::Dual || JoiningOf(text[after]) == Joining::Right);
    const ArabicForms& forms = kArabicForms[c - kFirstArabicLetter];
    joined.push_back(joinsBefore && joinsAfter ? forms.medial
                     : joinsBefore             ? forms.final
                     : joinsAfter              ? forms.initial
                                               : forms.isolated);
  }
  text = std::move(joined);
}

void ToDrawingOrder(std::vector<char32_t>& line) {
  const auto first = std::find_if(line.begin(), line.end(), [](char32_t c) {
    const Direction d = DirectionOf(c);
    return d == Direction::Left || d == Direction::Right;
  });
  if (std::none_of(line.begin(), line.end(), [](char32_t c) { return DirectionOf(c) == Direction::Right; })) return;
  const bool rightToLeft = first != line.end() && DirectionOf(*first) == Direction::Right;

  // Embedding levels as the usual reading has them: odd levels run right to left. A
  // number reads with the letters before it (after Hebrew it belongs to the Hebrew).
  const int base = rightToLeft ? 1 : 0;
  const int leftLevel = rightToLeft ? 2 : 0;
  std::vector<int> levels(line.size(), base);
  std::vector<bool> readsRight(line.size(), rightToLeft);
  bool lastStrongRight = rightToLeft;
  for (size_t i = 0; i < line.size(); ++i) {
    const Direction d = DirectionOf(line[i]);
    if (d == Direction::Right) lastStrongRight = true;
    if (d == Direction::Left) lastStrongRight = false;
    readsRight[i] = lastStrongRight;
    if (d == Direction::Right) levels[i] = 1;
    if (d == Direction::Left) levels[i] = leftLevel;
    if (d == Direction::Number) levels[i] = lastStrongRight ? 2 : leftLevel;
  }
  // Spaces and punctuation between two runs of one direction take it; others the line's.
  auto isNeutral = [&](size_t k) { return DirectionOf(line[k]) == Direction::Neutral || IsCombiningMark(line[k]); };
  for (size_t i = 0; i < line.size();) {
    if (!isNeutral(i)) {
      ++i;
      continue;
    }
    size_t end = i;
    while (end < line.size() && isNeutral(end)) ++end;
    int level = base;
    if (i > 0 && end < line.size() && readsRight[i - 1] == readsRight[end]) level = readsRight[end] ? 1 : leftLevel;
    for (size_t k = i; k < end; ++k) levels[k] = level;
    i = end;
  }
  // A mark keeps its letter's level, so the pair moves as one.
  for (size_t i = 1; i < line.size(); ++i)
    if (IsCombiningMark(line[i])) levels[i] = levels[i - 1];

  // Clusters (a letter and its marks) reversed from the highest level down to the lowest
  // odd one.
  struct Cluster {
    size_t start, count;
    int level;
  };
  std::vector<Cluster> clusters;
  for (size_t i = 0; i < line.size(); ++i) {
    if (!clusters.empty() && IsCombiningMark(line[i])) {
      ++clusters.back().count;
      continue;
    }
    clusters.push_back({i, 1, levels[i]});
  }
  const int highest = std::max_element(clusters.begin(), clusters.end(), [](const Cluster& a, const Cluster& b) {
                        return a.level < b.level;
                      })->level;
  for (int level = highest; level >= 1; --level) {
    for (size_t i = 0; i < clusters.size();) {
      if (clusters[i].level < level) {
        ++i;
        continue;
      }
      size_t end = i;
      while (end < clusters.size() && clusters[end].level >= level) ++end;
      std::reverse(clusters.begin() + static_cast<std::ptrdiff_t>(i), clusters.begin() + static_cast<std::ptrdiff_t>(end));
      i = end;
    }
  }
  std::vector<char32_t> drawn;
  drawn.reserve(line.size());
  for (const Cluster& cluster : clusters)
    for (size_t k = 0; k < cluster.count; ++k) {
      const char32_t c = line[cluster.start + k];
      drawn.push_back(cluster.level % 2 ? Mirrored(c) : c);
    }
  line = std::move(drawn);
}

}  // namespace engine
