/*
 * Takes FITS header cards apart, checks their values and builds new card texts. The keyword comes
 * from a card's first 8 characters, the value and comment from character 10 on. ScanNumber is the
 * number grammar shared by ParseValue and ReadsBackAs, while ReservedTypeOf works from the keyword
 * alone and gives the type its value should have. The functions keep no state between calls, and
 * the views returned point into the caller's text, which has to outlive them.
 */
#include "core/fits_cards.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>

#include "base/convert.h"

namespace tolmek::fits {

std::string_view TrimBlanks(std::string_view s) {
  size_t a = s.find_first_not_of(' ');
  if (a == std::string_view::npos) return {};
  size_t b = s.find_last_not_of(' ');
  return s.substr(a, b - a + 1);
}

namespace {

// Characters 10 to 80 of the card.
std::string_view ValueField(std::string_view card) {
  if (card.size() <= 9) return {};
  return card.substr(9, kCardLength - 9);
}

std::string Blanks(int n) { return std::string(static_cast<size_t>(n), ' '); }

}  // namespace

// Cuts trailing blanks only, so a keyword that starts with a blank keeps it and " END" does not
// match "END".
std::string_view CardKeyword(std::string_view card) {
  std::string_view key = card.substr(0, 8);
  size_t end = key.find_last_not_of(' ');
  return end == std::string_view::npos ? std::string_view() : key.substr(0, end + 1);
}

// The comment keeps its slash; a card without one clears comment, so nothing from an earlier call
// remains.
void SplitCard(std::string_view card, std::string& value, std::string& comment) {
  std::string_view r = ValueField(card);
  size_t slash = r.find('/');
  if (slash == std::string_view::npos) {
    value.assign(TrimBlanks(r));
    comment.clear();
  } else {
    value.assign(TrimBlanks(r.substr(0, slash)));
    comment.assign(r.substr(slash));
  }
}

// Gives the zero-based index of the END card, or -1. With END at offset 160 the result is 2, so
// the header has three cards. The last card may be shorter than 80 characters.
int FindEndCard(std::string_view file) {
  const size_t size = file.size();
  for (size_t start = 0, k = 0; start < size; start += kCardLength, ++k) {
    size_t len = std::min<size_t>(kCardLength, size - start);
    // A carriage return ends the header text; a card that starts at it is outside the text.
    const void* cr = std::memchr(file.data() + start, '\r', len);
    if (cr != nullptr) len = static_cast<size_t>(static_cast<const char*>(cr) - (file.data() + start));
    if (len == 0) return -1;
    // Tested before the carriage return ends the search, so an END cut short by one still counts.
    if (CardKeyword(file.substr(start, len)) == "END") return static_cast<int>(k);
    if (cr != nullptr) return -1;
  }
  return -1;
}

// Accepts capitals, digits, hyphen and underscore followed only by blanks. "AB CD" fails because a
// character follows the blank, while an all-blank or empty field passes.
bool IsValidKeyword(std::string_view card) {
  const std::string_view field = card.substr(0, std::min<size_t>(8, card.size()));
  size_t k = 0;
  for (; k < field.size(); ++k) {
    const char c = field[k];
    if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_')) break;
  }
  for (; k < field.size(); ++k)
    if (field[k] != ' ') return false;
  return true;
}

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// An integer or real from `at`: optional sign, digits with at most one point (one digit at
// least), and an upper-case E or D exponent with digits. `at` moves past it on success.
bool ScanNumber(std::string_view s, size_t& at, bool& real) {
  // Works on a copy of the position, so a failure leaves `at` where it was; `real` may have
  // changed by then.
  size_t k = at;
  if (k < s.size() && (s[k] == '+' || s[k] == '-')) ++k;
  size_t digits = 0;
  real = false;
  while (k < s.size() && IsDigit(s[k])) ++k, ++digits;
  if (k < s.size() && s[k] == '.') {
    real = true;
    ++k;
    while (k < s.size() && IsDigit(s[k])) ++k, ++digits;
  }
  if (digits == 0) return false;
  if (k < s.size() && (s[k] == 'E' || s[k] == 'D')) {
    real = true;
    ++k;
    if (k < s.size() && (s[k] == '+' || s[k] == '-')) ++k;
    size_t exponent = 0;
    while (k < s.size() && IsDigit(s[k])) ++k, ++exponent;
    if (exponent == 0) return false;
  }
  at = k;
  return true;
}

void SkipBlanks(std::string_view s, size_t& at) {
  while (at < s.size() && s[at] == ' ') ++at;
}

}  // namespace

// Chooses the kind of a value field by its first non-blank character, then requires that only
// blanks, or a comment after a slash, follow. Blank fields and fields that start with the slash
// are kUndefined. "12 / n" is an integer, "12 34" is invalid, and so is "TRUE", because R follows
// the T.
ValueKind ParseValue(std::string_view s) {
  size_t k = 0;
  SkipBlanks(s, k);
  ValueKind kind = ValueKind::kUndefined;
  if (k < s.size() && s[k] != '/') {
    if (s[k] == '\'') {
      // Quotes inside the text are doubled; the string ends at a single quote.
      for (++k;; ++k) {
        if (k >= s.size()) return ValueKind::kInvalid;
        if (s[k] == '\'') {
          if (k + 1 < s.size() && s[k + 1] == '\'') {
            // Steps onto the second quote of a pair; the loop's own increment then passes it.
            ++k;
            continue;
          }
          break;
        }
      }
      ++k;
      kind = ValueKind::kString;
    } else if (s[k] == 'T' || s[k] == 'F') {
      ++k;
      kind = ValueKind::kLogical;
    } else if (s[k] == '(') {
      bool real = false;
      ++k;
      SkipBlanks(s, k);
      if (!ScanNumber(s, k, real)) return ValueKind::kInvalid;
      SkipBlanks(s, k);
      if (k >= s.size() || s[k] != ',') return ValueKind::kInvalid;
      ++k;
      SkipBlanks(s, k);
      if (!ScanNumber(s, k, real)) return ValueKind::kInvalid;
      SkipBlanks(s, k);
      if (k >= s.size() || s[k] != ')') return ValueKind::kInvalid;
      ++k;
      kind = ValueKind::kComplex;
    } else {
      bool real = false;
      if (!ScanNumber(s, k, real)) return ValueKind::kInvalid;
      kind = real ? ValueKind::kReal : ValueKind::kInteger;
    }
  }
  SkipBlanks(s, k);
  return k >= s.size() || s[k] == '/' ? kind : ValueKind::kInvalid;
}

// Tells whether a written number stands for x to within one unit of its last written digit. For
// "1.25E3" the mantissa has 2 decimals and the exponent is 3, so the unit is 10^(3-2) = 10 and an
// x from 1240 to 1260 passes. A NaN x fails the comparison.
bool ReadsBackAs(std::string_view value, double x) {
  const std::string_view t = TrimBlanks(value);
  size_t end = 0;
  bool real = false;
  if (!ScanNumber(t, end, real) || end != t.size()) return false;
  const size_t mark = t.find_first_of("ED");
  const std::string_view mantissa = t.substr(0, mark);
  const size_t point = mantissa.find('.');
  const double decimals = point == std::string_view::npos ? 0 : static_cast<double>(mantissa.size() - point - 1);
  const double exponent = mark == std::string_view::npos ? 0 : Val(t.substr(mark + 1));
  const double unit = std::pow(10.0, exponent - decimals);
  // Val holds a text too large for a real at the largest one.
  const double back = Val(t);
  return std::isfinite(unit) && std::fabs(back) < DBL_MAX && std::fabs(back - x) <= unit;
}

std::string PadCard(std::string_view card) {
  std::string out(card.substr(0, kCardLength));
  out.resize(kCardLength, ' ');
  return out;
}

namespace {

// `key` is `stem` followed by an index of digits and, where `alternate`, one letter A to Z.
bool Indexed(std::string_view key, std::string_view stem, bool alternate) {
  if (key.size() <= stem.size() || key.substr(0, stem.size()) != stem) return false;
  std::string_view rest = key.substr(stem.size());
  // rest cannot be empty here, given the length test above, so back() is valid. A key such as
  // CRVALA loses its letter and then fails for want of digits.
  if (alternate && rest.back() >= 'A' && rest.back() <= 'Z') rest.remove_suffix(1);
  return !rest.empty() && std::all_of(rest.begin(), rest.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// `key` is `stem`, digits, "_", digits and, where `alternate`, one letter A to Z (CDi_j, PCi_j).
bool Matrix(std::string_view key, std::string_view stem, bool alternate) {
  if (key.size() <= stem.size() || key.substr(0, stem.size()) != stem) return false;
  std::string_view rest = key.substr(stem.size());
  // For CD1_2A, rest is "1_2A" and bar is 1: "1" must be digits, and "2A" goes through Indexed
  // with an empty stem, which also refuses an empty second index.
  const size_t bar = rest.find('_');
  if (bar == std::string_view::npos || bar == 0) return false;
  return Indexed(rest.substr(bar + 1), "", alternate) &&
         std::all_of(rest.begin(), rest.begin() + static_cast<std::ptrdiff_t>(bar),
                     [](char c) { return c >= '0' && c <= '9'; });
}

// `key` is `name`, or `name` and one letter A to Z.
bool WithAlternate(std::string_view key, std::string_view name) {
  return key == name || (key.size() == name.size() + 1 && key.substr(0, name.size()) == name &&
                         key.back() >= 'A' && key.back() <= 'Z');
}

// Reads exactly n digits from the start of s and ignores what follows, so callers check the
// separators themselves. On failure v may hold part of the number.
bool Digits(std::string_view s, size_t n, int& v) {
  if (s.size() < n) return false;
  v = 0;
  for (size_t i = 0; i < n; ++i) {
    if (s[i] < '0' || s[i] > '9') return false;
    v = v * 10 + (s[i] - '0');
  }
  return true;
}

// month has to be 1 to 12 because it indexes the table; IsFitsDate tests that first. The year 2000
// is leap through the 400 rule, 1900 is not.
int DaysIn(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : kDays[month - 1];
}

}  // namespace

ReservedType ReservedTypeOf(std::string_view key) {
  static constexpr std::string_view kStrings[] = {"OBJECT", "TELESCOP", "INSTRUME", "OBSERVER", "ORIGIN", "AUTHOR",
                                                  "REFERENC", "BUNIT", "EXTNAME", "RADECSYS", "TIMESYS", "TIMEUNIT",
                                                  "TIMEREF", "TREFPOS", "TREFDIR", "PLEPHEM"};
  static constexpr std::string_view kStringsAlt[] = {"RADESYS", "WCSNAME", "SPECSYS", "SSYSOBS", "SSYSSRC"};
  static constexpr std::string_view kIndexedStrings[] = {"CTYPE", "CUNIT", "CNAME"};
  static constexpr std::string_view kNumbers[] = {"EPOCH", "DATAMAX", "DATAMIN", "MJD-OBS", "MJD-AVG", "MJD-BEG",
                                                  "MJD-END", "MJDREF", "MJDREFI", "MJDREFF", "RESTFREQ", "TSTART",
                                                  "TSTOP", "XPOSURE", "TELAPSE", "JEPOCH", "BEPOCH", "TIMEZERO",
                                                  "TIMEOFFS", "TIMSYER", "TIMRDER", "TIMEDEL", "TIMEPIXR",
                                                  "OBSGEO-X", "OBSGEO-Y", "OBSGEO-Z"};
  static constexpr std::string_view kNumbersAlt[] = {"EQUINOX", "LONPOLE", "LATPOLE", "RESTFRQ",
                                                     "RESTWAV", "VELOSYS", "ZSOURCE"};
  static constexpr std::string_view kIndexedNumbers[] = {"CRVAL", "CRPIX", "CDELT", "CRDER", "CSYER"};
  static constexpr std::string_view kTables[] = {"TTYPE", "TFORM", "TUNIT", "TNULL", "TSCAL", "TZERO",
                                                 "TDISP", "TBCOL", "TDIM"};
  auto in = [&](const auto& list, auto match) {
    return std::any_of(std::begin(list), std::end(list), match);
  };
  auto is = [&](std::string_view name) { return key == name; };
  auto alt = [&](std::string_view name) { return WithAlternate(key, name); };
  auto indexed = [&](std::string_view stem) { return Indexed(key, stem, true); };
  // Matches by prefix, so DATE-OBS and every other key starting with DATE is a date and the lists
  // below never see it.
  if (key.substr(0, 4) == "DATE") return ReservedType::kDate;
  if (in(kStrings, is) || in(kStringsAlt, alt) || in(kIndexedStrings, indexed) || Matrix(key, "PS", true))
    return ReservedType::kString;
  if (in(kNumbers, is) || in(kNumbersAlt, alt) || in(kIndexedNumbers, indexed) || Indexed(key, "CROTA", false) ||
      Matrix(key, "CD", true) || Matrix(key, "PC", true) || Matrix(key, "PV", true))
    return ReservedType::kNumber;
  if (key == "EXTVER" || key == "EXTLEVEL" || alt("WCSAXES")) return ReservedType::kInteger;
  if (key == "BLOCKED") return ReservedType::kLogical;
  auto tableIndexed = [&](std::string_view stem) { return Indexed(key, stem, false); };
  if (key == "TFIELDS" || key == "THEAP" || in(kTables, tableIndexed))
    return ReservedType::kTable;
  return ReservedType::kNone;
}

// Undoes the quoting: 'O''HARA  ' gives O'HARA. Trailing blanks are dropped and leading ones kept.
// A field that does not open with a quote gives an empty string; one that never closes gives all
// its text.
std::string StringValue(std::string_view field) {
  std::string text;
  size_t k = field.find_first_not_of(' ');
  if (k == std::string_view::npos || field[k] != '\'') return text;
  for (++k; k < field.size(); ++k) {
    if (field[k] == '\'') {
      if (k + 1 < field.size() && field[k + 1] == '\'') {
        text += '\'';
        ++k;
        continue;
      }
      break;
    }
    text += field[k];
  }
  const size_t end = text.find_last_not_of(' ');
  text.resize(end == std::string::npos ? 0 : end + 1);
  return text;
}

bool IsFitsDate(std::string_view t) {
  int year = 0, month = 0, day = 0;
  if (t.size() == 8 && t[2] == '/' && t[5] == '/') {
    // DD/MM/YY, a year of the twentieth century.
    if (!Digits(t, 2, day) || !Digits(t.substr(3), 2, month) || !Digits(t.substr(6), 2, year)) return false;
    // 29/02/00 is refused, as 1900 was no leap year.
    return month >= 1 && month <= 12 && day >= 1 && day <= DaysIn(1900 + year, month);
  }
  if (t.size() < 10 || t[4] != '-' || t[7] != '-' || !Digits(t, 4, year) || !Digits(t.substr(5), 2, month) ||
      !Digits(t.substr(8), 2, day))
    return false;
  if (month < 1 || month > 12 || day < 1 || day > DaysIn(year, month)) return false;
  if (t.size() == 10) return true;
  int hour = 0, minute = 0, second = 0;
  if (t.size() < 19 || t[10] != 'T' || t[13] != ':' || t[16] != ':' || !Digits(t.substr(11), 2, hour) ||
      !Digits(t.substr(14), 2, minute) || !Digits(t.substr(17), 2, second))
    return false;
  if (hour > 23 || minute > 59 || second > 60) return false;
  if (t.size() == 19) return true;
  const std::string_view fraction = t.substr(20);
  return t[19] == '.' && std::all_of(fraction.begin(), fraction.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Each text ends its value in column 30, where fixed-format FITS numbers end: 9 characters, 19
// blanks and 2 digits, or 18 blanks and 3 characters. Code 17 shares the 16-bit card and is told
// apart by its BZERO card. An unknown code gives an empty text.
std::string BitPixCardText(int code) {
  switch (code) {
    case 16:
    case 17: return "BITPIX  =" + Blanks(19) + "16 / bits per pixel";
    case 32: return "BITPIX  =" + Blanks(19) + "32 / bits per pixel";
    case -32: return "BITPIX  =" + Blanks(18) + "-32 / bits per pixel";
    case -64: return "BITPIX  =" + Blanks(18) + "-64 / bits per pixel";
    default: return {};
  }
}

// Unsigned 16-bit values are stored as signed ones with an offset: with BSCALE 1, a file value of
// -32768 stands for 0 and 32767 for 65535.
std::string BZeroCardText(int code) {
  if (code == 17) return "BZERO   =" + Blanks(15) + "32768. / Actual = BSCALE*file + BZERO";
  return "BZERO   =" + Blanks(20) + "0 / ";
}

std::string HistoryCardText(int code, bool twoD) {
  const char* what = "";
  switch (code) {
    case 16: what = "16 bit integer"; break;
    case 17: what = "16 bit unsigned"; break;
    case 32: what = "32 bit integer"; break;
    case -32: what = "32 bit real"; break;
    case -64: what = "64 bit real"; break;
    default: return {};
  }
  return std::string(twoD ? "HISTORY  Tolmek changed data type to " : "HISTORY  Tolmek changed 1-D data type to ") +
         what;
}

std::string NAxis2OneCardText() { return "NAXIS2  =" + Blanks(20) + "1 /"; }

std::string AxisOneCardText(int axis) { return AxisCardText(axis, 1) + "  "; }

std::string AxisCardText(int axis, int value) {
  return ValueCardText("NAXIS" + std::to_string(axis), std::to_string(value), " /");
}

// Right-justifies the value to end in column 30: 8 characters for the keyword, 1 for the equals
// sign, 21 for the value. A longer value starts right after the equals sign and pushes the comment
// along. Keywords beyond 8 characters are cut, and the result is not padded to 80.
std::string ValueCardText(std::string_view keyword, std::string_view value, std::string_view comment) {
  std::string text(keyword);
  text.resize(8, ' ');
  text += '=';
  if (value.size() < 21) text += Blanks(static_cast<int>(21 - value.size()));
  text += value;
  text += comment;
  return text;
}

}  // namespace tolmek::fits
