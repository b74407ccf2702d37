/*
 * Converts reals to whole numbers and to text, and text back to reals. The integer conversions
 * share one rounding step and then saturate, while the text forms share one template that takes
 * rounded digits from std::to_chars and lays them out by hand. Reading text works the other way: a
 * plain number string is collected first and then given to std::from_chars. No state is kept
 * between calls.
 */
#include "base/convert.h"

#include <charconv>
#include <cfloat>
#include <cmath>
#include <limits>

namespace tolmek {

double RoundHalfEven(double x) {
  // For an infinity, x - r below would be NaN. Returned unchanged, it lets CInt and CLng saturate.
  if (!std::isfinite(x)) return x;
  double r = std::floor(x);
  double diff = x - r;
  if (diff > 0.5) return r + 1;
  if (diff < 0.5) return r;
  // An exact half goes to the even neighbour: 2.5 gives 2, 3.5 gives 4 and -2.5 (floor -3) gives
  // -2.
  return std::fmod(r, 2.0) == 0 ? r : r + 1;
}

int16_t CInt(double x) {
  if (std::isnan(x)) return 0;
  double r = RoundHalfEven(x);
  // The limits are tested before the cast, because casting a real outside the integer's range is
  // undefined. 40000 gives 32767.
  if (r <= -32768.0) return -32768;
  if (r >= 32767.0) return 32767;
  return static_cast<int16_t>(r);
}

int32_t CLng(double x) {
  if (std::isnan(x)) return 0;
  double r = RoundHalfEven(x);
  if (r <= -2147483648.0) return std::numeric_limits<int32_t>::min();
  if (r >= 2147483647.0) return std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(r);
}

double Fix(double x) { return std::trunc(x); }
double Int(double x) { return std::floor(x); }

double Val(std::string_view t) {
  size_t i = 0, n = t.size();
  auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
  while (i < n && blank(t[i])) ++i;
  std::string num;
  if (i < n && (t[i] == '+' || t[i] == '-')) {
    // A plus sign is skipped but not copied, since from_chars does not accept one.
    if (t[i] == '-') num += '-';
    ++i;
  }
  bool digits = false;
  while (i < n && t[i] >= '0' && t[i] <= '9') { num += t[i++]; digits = true; }
  if (i < n && t[i] == '.') {
    num += '.';
    ++i;
    while (i < n && t[i] >= '0' && t[i] <= '9') { num += t[i++]; digits = true; }
  }
  if (!digits) return 0.0;
  if (i < n && (t[i] == 'e' || t[i] == 'E' || t[i] == 'd' || t[i] == 'D')) {
    size_t j = i + 1;
    // D is rewritten as e, the only exponent letter from_chars knows besides E: "1.5D3" becomes
    // "1.5e3". A mark without digits is dropped, so "12E" counts as 12.
    std::string ex = "e";
    if (j < n && (t[j] == '+' || t[j] == '-')) ex += t[j++];
    bool exdigits = false;
    while (j < n && t[j] >= '0' && t[j] <= '9') { ex += t[j++]; exdigits = true; }
    if (exdigits) num += ex;
  }
  double v = 0.0;
  auto res = std::from_chars(num.data(), num.data() + num.size(), v, std::chars_format::general);
  if (res.ec == std::errc::result_out_of_range) {
    // Too large gives the largest real of its sign; too small gives 0.
    bool neg = num[0] == '-';
    size_t epos = num.find('e');
    bool big = epos != std::string::npos && num[epos + 1] != '-';
    if (big) return neg ? -DBL_MAX : DBL_MAX;
    return neg ? -0.0 : 0.0;
  }
  return v;
}

namespace {

// General number format with `sig` significant digits, fixed form for exponents lo < x < hi.
template <typename T>
std::string GeneralForm(T x, int sig, int hi) {
  // Also catches negative zero, which would otherwise get a minus sign.
  if (x == 0) return " 0";
  if (std::isnan(x)) return " NaN";
  if (std::isinf(x)) return x < 0 ? "-Inf" : " Inf";
  char buf[64];
  // One digit stands before the point, hence sig - 1. Rounding happens before the exponent is
  // read, so 999999999999999.9 becomes 1E+15.
  auto res = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::scientific, sig - 1);
  std::string s(buf, res.ptr);
  bool neg = s[0] == '-';
  if (neg) s.erase(0, 1);
  size_t epos = s.find('e');
  int ex = std::stoi(s.substr(epos + 1));
  std::string digits;
  for (size_t k = 0; k < epos; ++k)
    if (s[k] != '.') digits += s[k];
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();

  std::string out = neg ? "-" : " ";
  if (ex > -5 && ex < hi) {
    if (ex < 0) {
      out += '.';
      // 0.05 has exponent -2 and digits "5": one zero is added, giving " .05".
      out.append(static_cast<size_t>(-ex - 1), '0');
      out += digits;
    } else {
      size_t intlen = static_cast<size_t>(ex) + 1;
      // Zeros dropped above are put back: 1200 has digits "12" and four whole places.
      if (digits.size() <= intlen) {
        out += digits;
        out.append(intlen - digits.size(), '0');
      } else {
        out += digits.substr(0, intlen);
        out += '.';
        out += digits.substr(intlen);
      }
    }
  } else {
    out += digits[0];
    if (digits.size() > 1) {
      out += '.';
      out += digits.substr(1);
    }
    out += 'E';
    out += ex < 0 ? '-' : '+';
    int a = ex < 0 ? -ex : ex;
    if (a < 10) out += '0';
    out += std::to_string(a);
  }
  return out;
}

}  // namespace

std::string TextForm(double x) { return GeneralForm<double>(x, 15, 15); }
std::string TextFormSingle(float x) { return GeneralForm<float>(x, 7, 7); }
std::string PrintForm(double x) { return TextForm(x) + " "; }

std::string TrimmedTextForm(double x) {
  std::string s = TextForm(x);
  if (!s.empty() && s[0] == ' ') s.erase(0, 1);
  return s;
}

}  // namespace tolmek
