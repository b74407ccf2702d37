#pragma once
// The program's number conversions. One of each, used everywhere; none depends on the locale.

#include <cstdint>
#include <string>
#include <string_view>

namespace tolmek {

// Real to 16-bit integer: nearest, halves to even, saturating at -32768 and 32767 (NaN gives 0).
int16_t CInt(double x);
// Real to 32-bit integer: nearest, halves to even, saturating (NaN gives 0).
int32_t CLng(double x);
// Nearest whole number, halves to even, as a real.
double RoundHalfEven(double x);
// Truncation toward zero, and rounding down.
double Fix(double x);
double Int(double x);

// The value of the leading numeric text: blanks, sign, digits, point, E or D exponent.
// "." is the decimal point whatever the locale; text without a number counts as 0.
double Val(std::string_view text);

// Text form: a blank (or "-" for a negative value), then the value in general number format:
// no point for a whole value, up to 15 significant digits, no 0 before the point (" .5"),
// exponent form ("1E+15", "1.5E-05") only for very large or very small values.
std::string TextForm(double x);
// The same for single-precision values: up to 7 significant digits.
std::string TextFormSingle(float x);
// Print form: the text form followed by one blank.
std::string PrintForm(double x);
// The text form without its leading blank (what the input boxes show).
std::string TrimmedTextForm(double x);

}  // namespace tolmek
