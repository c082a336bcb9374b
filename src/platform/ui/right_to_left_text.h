#pragma once
#include <vector>

// Names are typed in Hebrew and Arabic too. A glyph atlas draws one code point at a time
// from left to right, so a line is turned into what is drawn before it is laid out.
namespace engine {

// Arabic letters take the form their neighbours join them with (initial, medial, final or
// alone, from the presentation forms every Arabic face carries), and lam with alef
// becomes its one ligature. Other text comes back as it was.
void JoinArabicLetters(std::vector<char32_t>& text);

// Reorders one line from the order typed into the order drawn left to right: runs of
// right-to-left letters read right to left, numbers and left-to-right words inside them
// keep their own order, spaces and punctuation between two runs of one direction belong
// to that run. The line's direction is that of its first letter. Combining marks stay
// after the letter they sit on; brackets inside a right-to-left run are mirrored.
void ToDrawingOrder(std::vector<char32_t>& line);

}  // namespace engine
