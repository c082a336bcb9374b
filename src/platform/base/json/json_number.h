#pragma once
// How a real number is written in JSON text: few digits that read back as the same double
// (Grisu2, nearly always the fewest), in fixed notation from 1e-4 up to below 1e15 and
// with an exponent outside, always with a '.' or an exponent so it reads back as a real:
// 1.0, 0.0001, 1e-05, 1.5e+16, -0.0. The trace's numbers are written this way and never
// change form.
#include <string>

namespace engine {

// Appends the text of value; "null" for infinities and NaN, which JSON cannot hold.
void AppendJsonReal(std::string& out, double value);

}  // namespace engine
