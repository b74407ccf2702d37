#pragma once
// Fixed-width number formatting and file-name helpers.

#include <string>

namespace tolmek {

// x right-justified in w characters with d decimals (rounded half up); falls back to a mantissa
// with "D+"/"D-" and a two-digit exponent when it does not fit.
std::string FormatFixed(double x, int w, int d);
// The exponent form: a mantissa of d decimals (at most w - 6), "D+" or "D-", two digits.
std::string FormatExpD(double x, int w, int d);
// n's digits with pad put in front until w characters are reached (never cut).
std::string PadIntLeft(int n, int w, const std::string& pad);
// The name before its last "."; the whole name when it holds none.
std::string StripExtension(const std::string& name);
void StripExtensionFwd(const std::string& name, std::string& result);

}  // namespace tolmek
