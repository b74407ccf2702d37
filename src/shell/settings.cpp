/*
 * Moves the step defaults and window geometry between 16-bit variables of the store and the text
 * of the settings file. One table, Lines(), drives both directions: it gives the order of the
 * lines and, for each, the variables, the defaults and the label. Reading splits the bytes into
 * items, checks the integers into a buffer and commits them only when every line of the table has
 * passed; a failure puts in the defaults instead. Writing walks the same table, so a changed row
 * alters what both sides expect, and files written before may no longer parse.
 */
#include "shell/settings.h"

#include <array>
#include <cstdint>

#include "core/store.h"
#include "base/convert.h"
#include "base/files.h"

namespace tolmek {

namespace {

struct SettingsLine {
  int count;            // integers on the line
  // Only the first count entries of value and fallback are in use; the rest are null and zero, so
  // loops must stop at count.
  int16_t* value[4];
  int16_t fallback[4];
  const char* label;    // the text item after the integers; nullptr when the line has none
};

constexpr const char* kTitle =
    "This is the init file for Tolmekxx.exe containing various default parameters plus "
    "positional and sizing info for forms.";

// Three groups stand on two lines each (3 and 30, 11 and 12, 25 and 27): both lines are
// written, and when reading the later one wins because it is committed later.
const std::array<SettingsLine, 30>& Lines() {
  static const std::array<SettingsLine, 30> lines = {{
      {0, {}, {}, kTitle},
      {1, {&BadColumn}, {1397}, "bad column #"},
      {4, {&SnipCol1, &SnipRow1, &SnipCol2, &SnipRow2}, {1, 1, 1748, 140}, nullptr},
      {1, {&StartRow}, {50}, "start row to plot"},
      {1, {&FullRowAfterZap}, {0}, "Restore to full row after Zap"},
      {1, {&ContManual}, {0}, "Manual fit: 0=No, -1=Yes"},
      {2, {&AboutFormLeft, &AboutFormTop}, {500, 500}, "About"},
      {2, {&ClickMaxFormLeft, &ClickMaxFormTop}, {500, 500}, "Clickmax"},
      {4, {&HdrFormLeft, &HdrFormTop, &HdrFormWidth, &HdrFormHeight}, {500, 500, 6000, 9000}, "Display_Header"},
      {2, {&HelpFormLeft, &HelpFormTop}, {500, 500}, "Help"},
      {2, {&LoadDataFormLeft, &LoadDataFormTop}, {500, 500}, "Load_1D"},
      {2, {&LoadDataFormLeft, &LoadDataFormTop}, {500, 500}, "Load_2D"},
      {2, {&LoadMaskFormLeft, &LoadMaskFormTop}, {500, 500}, "Load_Mask"},
      {2, {&LoadWLtableFormLeft, &LoadWLtableFormTop}, {500, 500}, "Load_WLtable"},
      {2, {&MainFormLeft, &MainFormTop}, {500, 500}, "Main"},
      {4, {&ArcFormLeft[1], &ArcFormTop[1], &ArcFormWidth[1], &ArcFormHeight[1]}, {500, 500, 14000, 6000}, "Plot_1D"},
      {4, {&ArcFormLeft[2], &ArcFormTop[2], &ArcFormWidth[2], &ArcFormHeight[2]}, {500, 500, 14000, 6000}, "Plot_1D"},
      {4, {&ArcFormLeft[3], &ArcFormTop[3], &ArcFormWidth[3], &ArcFormHeight[3]}, {500, 500, 14000, 6000}, "Plot_1D"},
      {4, {&ArcFormLeft[4], &ArcFormTop[4], &ArcFormWidth[4], &ArcFormHeight[4]}, {500, 500, 14000, 6000}, "Plot_1D"},
      {4, {&RowFormLeft, &RowFormTop, &RowFormWidth, &RowFormHeight}, {500, 500, 14000, 6000}, "Plot_Row"},
      {4, {&ColFormLeft, &ColFormTop, &ColFormWidth, &ColFormHeight}, {500, 500, 14000, 6000}, "Plot_Column"},
      {4, {&ContFormLeft, &ContFormTop, &ContFormWidth, &ContFormHeight}, {500, 500, 14000, 6000}, "Plot_Continuum"},
      {4, {&WLDiffFormLeft[1], &WLDiffFormTop[1], &WLDiffFormWidth[1], &WLDiffFormHeight[1]}, {500, 500, 14000, 6000}, "Plot_WL_Diff%(1)"},
      {4, {&WLDiffFormLeft[2], &WLDiffFormTop[2], &WLDiffFormWidth[2], &WLDiffFormHeight[2]}, {500, 500, 14000, 6000}, "Plot_WL_Diff%(2)"},
      {2, {&SaveDataFormLeft, &SaveDataFormTop}, {500, 500}, "Save_1DFile"},
      {2, {&Save1DTextFormLeft, &Save1DTextFormTop}, {500, 500}, "Save_1DText"},
      {2, {&SaveDataFormLeft, &SaveDataFormTop}, {500, 500}, "Save_2DFile"},
      {2, {&Save2DTextFormLeft, &Save2DTextFormTop}, {500, 500}, "Save_2Dtext"},
      {2, {&SaveMaskFormLeft, &SaveMaskFormTop}, {500, 500}, "Save_Mask"},
      {4, {&SnipCol1, &SnipRow1, &SnipCol2, &SnipRow2}, {1, 1, 1748, 140}, nullptr},
  }};
  return lines;
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }

// Items in sequence: a comma or a line end (CR LF, LF or CR) ends an item; a text in double
// quotes is one item without its quotes, commas included.
class ItemReader {
 public:
  // Keeps a view, not a copy, so the bytes must outlive the reader.
  explicit ItemReader(std::string_view s) : s_(s) {}

  // False only at the end of the bytes. An empty field still counts as an item: 5,,7 gives 5, an
  // empty text and 7, and the empty one then fails in ParseInt16.
  bool Next(std::string& item) {
    if (pos_ >= s_.size()) return false;
    while (pos_ < s_.size() && IsBlank(s_[pos_])) ++pos_;
    if (pos_ < s_.size() && s_[pos_] == '"') {
      size_t start = ++pos_;
      while (pos_ < s_.size() && s_[pos_] != '"' && !IsLineEnd(s_[pos_])) ++pos_;
      item.assign(s_.substr(start, pos_ - start));
      // Whatever stands between the closing quote and the next delimiter is dropped. A quote left
      // open ends at the line end, so it cannot swallow the lines after it.
      if (pos_ < s_.size() && s_[pos_] == '"') ++pos_;
      while (pos_ < s_.size() && s_[pos_] != ',' && !IsLineEnd(s_[pos_])) ++pos_;
    } else {
      size_t start = pos_;
      while (pos_ < s_.size() && s_[pos_] != ',' && !IsLineEnd(s_[pos_])) ++pos_;
      size_t end = pos_;
      while (end > start && IsBlank(s_[end - 1])) --end;
      item.assign(s_.substr(start, end - start));
    }
    SkipDelimiter();
    return true;
  }

 private:
  void SkipDelimiter() {
    if (pos_ >= s_.size()) return;
    if (s_[pos_] == ',' || s_[pos_] == '\n') {
      ++pos_;
    } else if (s_[pos_] == '\r') {
      ++pos_;
      // CR LF is one delimiter; taken as two, it would give an empty item after each line.
      if (pos_ < s_.size() && s_[pos_] == '\n') ++pos_;
    }
  }

  std::string_view s_;
  size_t pos_ = 0;
};

// A whole item that is a number (sign, digits, point, E or D exponent) whose nearest integer,
// halves to even, fits 16 bits.
bool ParseInt16(const std::string& item, int16_t& out) {
  size_t i = 0, n = item.size();
  if (i < n && (item[i] == '+' || item[i] == '-')) ++i;
  bool digits = false;
  while (i < n && item[i] >= '0' && item[i] <= '9') {
    ++i;
    digits = true;
  }
  if (i < n && item[i] == '.') {
    ++i;
    while (i < n && item[i] >= '0' && item[i] <= '9') {
      ++i;
      digits = true;
    }
  }
  if (!digits) return false;
  if (i < n && (item[i] == 'E' || item[i] == 'e' || item[i] == 'D' || item[i] == 'd')) {
    ++i;
    if (i < n && (item[i] == '+' || item[i] == '-')) ++i;
    bool exdigits = false;
    while (i < n && item[i] >= '0' && item[i] <= '9') {
      ++i;
      exdigits = true;
    }
    if (!exdigits) return false;
  }
  // Val is reached only by an item that matched to its last character, so 12abc is refused rather
  // than read as 12.
  if (i != n) return false;
  double v = RoundHalfEven(Val(item));
  // The range is tested after rounding and before the cast, which is undefined outside it: 32767.4
  // is stored as 32767, while 32767.5 rounds to 32768 and fails. The negated form refuses a NaN
  // too.
  if (!(v >= -32768.0 && v <= 32767.0)) return false;
  out = static_cast<int16_t>(v);
  return true;
}

}  // namespace

void SetSettingsDefaults() {
  for (const auto& line : Lines())
    for (int i = 0; i < line.count; ++i) *line.value[i] = line.fallback[i];
}

bool ParseSettings(std::string_view bytes) {
  const auto& lines = Lines();
  // The 30 by 4 must match the table and SettingsLine. The buffer keeps the store untouched while
  // a later item can still fail.
  int16_t got[30][4] = {};
  ItemReader reader(bytes);
  std::string item;
  for (size_t l = 0; l < lines.size(); ++l) {
    // Items are counted, not lines, as a comma and a line end look the same to the reader; an
    // extra integer on a line would be taken as the next item and shift what follows.
    for (int i = 0; i < lines[l].count; ++i) {
      if (!reader.Next(item) || !ParseInt16(item, got[l][i])) {
        SetSettingsDefaults();
        return false;
      }
    }
    // The label has to be present, but its text is not compared.
    if (lines[l].label && !reader.Next(item)) {
      SetSettingsDefaults();
      return false;
    }
  }
  for (size_t l = 0; l < lines.size(); ++l)
    for (int i = 0; i < lines[l].count; ++i) *lines[l].value[i] = got[l][i];
  // Bytes after the last expected item are not looked at.
  return true;
}

bool ReadSettings(const std::string& path) {
  std::string bytes;
  if (ReadWholeFile(path, bytes) != 0) {
    SetSettingsDefaults();
    return false;
  }
  return ParseSettings(bytes);
}

std::string SettingsText() {
  std::string out;
  for (const auto& line : Lines()) {
    for (int i = 0; i < line.count; ++i) {
      if (i > 0) out += ',';
      out += std::to_string(*line.value[i]);
    }
    if (line.label) {
      if (line.count > 0) out += ',';
      // The quotes keep a label with a comma in it, such as the one after ContManual, a single
      // item when it is read back.
      out += '"';
      out += line.label;
      out += '"';
    }
    out += "\r\n";
  }
  return out;
}

int WriteSettings(const std::string& path) { return ReplaceFile(path, SettingsText()); }

}  // namespace tolmek
