/*
 * Turns numbers into right-justified text for fixed-width fields and strips file-name extensions.
 * Plain decimals are tried first; a finite value too wide for them goes to the exponent form,
 * which calls the fixed form back for its mantissa and PadIntLeft for its exponent.
 */
#include "core/format.h"

#include <cmath>

#include "base/convert.h"

namespace tolmek {

namespace {
std::string PadLeft(std::string s, int w) {
  if (static_cast<int>(s.size()) < w) s.insert(0, static_cast<size_t>(w) - s.size(), ' ');
  return s;
}
}  // namespace

std::string FormatFixed(double x, int w, int d) {
  if (!std::isfinite(x)) return PadLeft(std::isnan(x) ? "NaN" : (x < 0 ? "-Inf" : "Inf"), w);
  std::string s = TrimmedTextForm(x);
  size_t point = s.find('.');
  int nd = point == std::string::npos ? -1 : static_cast<int>(s.size() - point - 1);
  if (point == std::string::npos) {
    s += '.';
    nd = 0;
  }
  if (nd < d) {
    s.append(static_cast<size_t>(d - nd), '0');
  } else {
    double scale = std::pow(10.0, d);
    s = TextForm(std::floor(x * scale + 0.5) / scale);
  }
  int len = static_cast<int>(s.size());
  if (len <= w) return PadLeft(s, w);
  // Cutting may drop decimals only: never a digit before the point, never part of an exponent.
  size_t cutPoint = s.find('.');
  bool onlyDecimals = s.find('E') == std::string::npos && cutPoint != std::string::npos &&
                      static_cast<int>(cutPoint) < w;
  // The cut drops decimals without rounding: 123.4 with w 6 and d 3 becomes 123.400, then 123.40.
  if (len - w <= d && onlyDecimals) return s.substr(0, static_cast<size_t>(w));
  return FormatExpD(x, w, w - 6);
}

std::string FormatExpD(double x, int w, int d) {
  if (d > w - 6) d = w - 6;
  // Too narrow for any mantissa: a field of stars rather than a wrong number.
  if (d < 0) return std::string(static_cast<size_t>(w > 0 ? w : 0), '*');
  std::string s;
  // Zero has no logarithm, so it and magnitudes up to 1e-16 get a zero mantissa: .000D+00 for d =
  // 3.
  if (std::fabs(x) <= 1e-16) {
    s = "." + std::string(static_cast<size_t>(d), '0') + "D+00";
  } else {
    // Scales the mantissa to about 0.1 to 1: 1234 gives e = 4 and m = 0.1234.
    int e = CInt(std::floor(std::log(std::fabs(x)) / std::log(10.0)) + 1);
    double m = x / std::pow(10.0, e);
    s = FormatFixed(m, d + 2, d) + (e < 0 ? "D-" : "D+") + PadIntLeft(e < 0 ? -e : e, 2, "0");
  }
  return PadLeft(s, w);
}

// Adds pad once per missing character, so the width is exact only for a one-character pad. A minus
// sign would land after the padding; FormatExpD therefore passes the magnitude and writes the sign
// itself.
std::string PadIntLeft(int n, int w, const std::string& pad) {
  std::string s = TrimmedTextForm(n);
  int missing = w - static_cast<int>(s.size());
  std::string front;
  for (int k = 0; k < missing; ++k) front += pad;
  return front + s;
}

std::string StripExtension(const std::string& name) {
  size_t dot = name.find_last_of('.');
  return dot == std::string::npos ? name : name.substr(0, dot);
}

void StripExtensionFwd(const std::string& name, std::string& result) {
  size_t last = std::string::npos;
  // result may be the same string as name, since it is assigned only after the scan.
  for (size_t i = 0; i < name.size(); ++i)
    if (name[i] == '.') last = i;
  result = last == std::string::npos ? name : name.substr(0, last);
}

}  // namespace tolmek
