#include "core/sidefiles.h"

#include <cmath>
#include <string>
#include <string_view>

#include "core/port.h"
#include "core/store.h"
#include "base/convert.h"
#include "base/errors.h"
#include "base/files.h"

namespace tolmek {

namespace {

constexpr const char* kMaskTitle =
    "Mask data for line identification.  Peak column; tabular wavelength (Angstroms).";
constexpr const char* kNoLinesMessage = "There are no centroided peaks and tabular wavelengths to save.";
constexpr const char* kNotMaskMessage = "This is not a mask file for this program.  Please try again.";
std::string BadMaskLineMessage(int k) {
  return "Line " + TrimmedTextForm(k) +
         " of the mask is not a column from -32768 to 32767 and a wavelength.  Please try again.";
}
constexpr const char* kNoTableMessage =
    "Wavelength file 'WL_table.txt' not found - load from menu bar or enter tabular values manually.";

// Sequential reading of items from a text file: an item ends at a comma or a line end (a number
// also at a blank), a quoted item may hold commas, and the delimiter after an item is consumed,
// so that a file ending with one line end after its last item is at its end. Reading at the end
// of the file is error 62.
// True when the text, apart from blanks around it, is one number: sign, digits with an
// optional point, an optional E or D exponent.
bool IsNumberText(std::string_view t) {
  size_t i = 0, n = t.size();
  while (i < n && (t[i] == ' ' || t[i] == '\t')) ++i;
  while (n > i && (t[n - 1] == ' ' || t[n - 1] == '\t')) --n;
  if (i < n && (t[i] == '+' || t[i] == '-')) ++i;
  bool digits = false;
  while (i < n && t[i] >= '0' && t[i] <= '9') ++i, digits = true;
  if (i < n && t[i] == '.') {
    ++i;
    while (i < n && t[i] >= '0' && t[i] <= '9') ++i, digits = true;
  }
  if (!digits) return false;
  if (i < n && (t[i] == 'e' || t[i] == 'E' || t[i] == 'd' || t[i] == 'D')) {
    ++i;
    if (i < n && (t[i] == '+' || t[i] == '-')) ++i;
    bool exponent = false;
    while (i < n && t[i] >= '0' && t[i] <= '9') ++i, exponent = true;
    if (!exponent) return false;
  }
  return i == n;
}

class ItemReader {
 public:
  explicit ItemReader(std::string_view data) : d_(data) {}

  bool Eof() const { return pos_ >= d_.size(); }

  // The rest of the line, whatever it holds.
  int LineInput(std::string& out) {
    if (Eof()) return kErrPastEnd;
    size_t start = pos_;
    while (!Eof() && !AtLineEnd()) ++pos_;
    out.assign(d_.substr(start, pos_ - start));
    SkipLineEnd();
    return 0;
  }

  // Text from the next non-blank character up to a comma or the line end.
  int InputText(std::string& out) {
    SkipBlanks();
    if (Eof()) return kErrPastEnd;
    if (d_[pos_] == '"') {
      out = Quoted();
      return 0;
    }
    size_t start = pos_;
    while (!Eof() && d_[pos_] != ',' && !AtLineEnd()) ++pos_;
    out.assign(d_.substr(start, pos_ - start));
    SkipDelimiter();
    return 0;
  }

  // A number: its leading numeric text; an item without one counts as 0. *whole tells whether
  // the item was a number and nothing else.
  int InputNumber(double& out, bool* whole = nullptr) {
    SkipBlanks();
    if (Eof()) return kErrPastEnd;
    std::string item;
    if (d_[pos_] == '"') {
      item = Quoted();
    } else {
      size_t start = pos_;
      while (!Eof() && !IsBlank(d_[pos_]) && d_[pos_] != ',' && !AtLineEnd()) ++pos_;
      item.assign(d_.substr(start, pos_ - start));
      SkipBlanks();
      SkipDelimiter();
    }
    out = Val(item);
    if (whole) *whole = IsNumberText(item);
    return 0;
  }

 private:
  static bool IsBlank(char c) { return c == ' ' || c == '\t'; }
  bool AtLineEnd() const { return d_[pos_] == '\r' || d_[pos_] == '\n'; }
  void SkipBlanks() {
    while (!Eof() && IsBlank(d_[pos_])) ++pos_;
  }
  void SkipLineEnd() {
    if (Eof()) return;
    if (d_[pos_] == '\r') {
      ++pos_;
      if (!Eof() && d_[pos_] == '\n') ++pos_;
    } else if (d_[pos_] == '\n') {
      ++pos_;
    }
  }
  // One comma or one line end, if one stands here.
  void SkipDelimiter() {
    if (Eof()) return;
    if (d_[pos_] == ',')
      ++pos_;
    else
      SkipLineEnd();
  }
  // The text between the quotes; anything after the closing quote up to the delimiter is dropped.
  std::string Quoted() {
    ++pos_;
    size_t start = pos_;
    while (!Eof() && d_[pos_] != '"') ++pos_;
    std::string text(d_.substr(start, pos_ - start));
    if (!Eof()) ++pos_;
    while (!Eof() && d_[pos_] != ',' && !AtLineEnd()) ++pos_;
    SkipDelimiter();
    return text;
  }

  std::string_view d_;
  size_t pos_ = 0;
};

void FileError(int number) {
  ui().SetBusy(false);
  ui().Message(FileErrorMessage(number));
}

void ShowMaskName() {
  if (CurrentSlot == 1) ui().SetText("frmPlot_Arc1", "Label13", MaskFileName);
  if (CurrentSlot == 2) ui().SetText("frmPlot_Arc2", "Label13", MaskFileName);
}

// The count of a For loop from 1 to a header value; 0 for a value below 1 or not a number,
// error 9 when the table has no room for it.
int LoopCount(double bound, int room, int& err) {
  if (!(bound >= 1)) return 0;
  double n = Fix(bound);
  if (n > room) {
    err = kErrSubscript;
    return 0;
  }
  return static_cast<int>(n);
}

}  // namespace

void WriteMask() {
  int arc = CurrentSlot;
  int n = (arc == 1 || arc == 2) ? NLines[arc] : 0;
  if (n > kMaxLines) n = kMaxLines;
  if (n <= 0) {
    ui().Message(kNoLinesMessage);
    return;
  }
  std::string out = kMaskTitle;
  out += "\r\n";
  for (int k = 1; k <= n; ++k) {
    out += PrintForm(LineCentroid[arc][k]);
    out += PrintForm(LineWL[arc][k]);
    out += "\r\n";
  }
  if (int err = ReplaceFile(JoinPath(DataPath, MaskFileName), out)) {
    FileError(err);
    return;
  }
  MaskCount = static_cast<int16_t>(n);
  for (int k = 1; k <= n; ++k) {
    MaskCol[k] = LineCentroid[arc][k];
    MaskWL[k] = LineWL[arc][k];
  }
  ShowMaskName();
}

bool ReadMask() {
  std::string data;
  if (int err = ReadWholeFile(JoinPath(DataPath, MaskFileName), data)) {
    FileError(err);
    return false;
  }
  ItemReader in(data);
  std::string first;
  if (int err = in.InputText(first)) {
    FileError(err);
    return false;
  }
  if (first.compare(0, 4, "Mask") != 0) {
    ui().Message(kNotMaskMessage);
    return false;
  }
  // Read whole before anything changes, so that a mask is never a mix of two files.
  double col[kMaxLines + 1] = {}, wl[kMaxLines + 1] = {};
  int k = 0;
  do {
    ++k;
    if (k > kMaxLines) {
      FileError(kErrSubscript);
      return false;
    }
    bool colIsNumber = false, wlIsNumber = false;
    int err = in.InputNumber(col[k], &colIsNumber);
    if (!err) err = in.InputNumber(wl[k], &wlIsNumber);
    if (err) {
      FileError(err);
      return false;
    }
    // A column is used as a pixel number, so it must fit one; a line that is not two numbers
    // would otherwise become a line at column 0 or wavelength 0.
    const double pixel = RoundHalfEven(col[k]);
    if (!colIsNumber || !wlIsNumber || !std::isfinite(wl[k]) || !(pixel >= -32768 && pixel <= 32767)) {
      ui().Message(BadMaskLineMessage(k));
      return false;
    }
  } while (!in.Eof());
  for (int i = 1; i <= k; ++i) {
    MaskCol[i] = col[i];
    MaskWL[i] = wl[i];
  }
  MaskCount = static_cast<int16_t>(k);
  ShowMaskName();
  return true;
}

void ReadWLTable() {
  auto fail = [] {
    WLTableCount = 0;
    ui().SetBusy(false);
    ui().Message(kNoTableMessage);
  };
  std::string data;
  if (ReadWholeFile(WLTableFileName, data) != 0) return fail();
  ItemReader in(data);
  std::string header;
  if (in.LineInput(header) != 0) return fail();
  int count = 0;
  do {
    ++count;
    if (count > kMaxTable) return fail();
    if (in.InputNumber(WLTableWL[count]) != 0) return fail();
    if (in.InputText(WLTableLabel[count]) != 0) return fail();
  } while (!in.Eof());
  WLTableCount = static_cast<int16_t>(count);
}

void WriteText1D() {
  int slot = CurrentSlot;
  if (slot < 0 || slot >= kSlots) {
    FileError(kErrSubscript);
    return;
  }
  int err = 0;
  int n = LoopCount(NAxis1[slot], kMaxPixels, err);
  if (err) {
    FileError(err);
    return;
  }
  std::string out;
  out.reserve(static_cast<size_t>(n) * 32);
  for (int i = 1; i <= n; ++i) {
    std::string index = PrintForm(i);
    out += index;
    // The sample starts at column 15.
    if (index.size() < 14) out.append(14 - index.size(), ' ');
    out += PrintForm(Spec[slot][i]);
    out += "\r\n";
  }
  if ((err = ReplaceFile(JoinPath(DataPath, TextFileName[slot]), out))) FileError(err);
}

void WriteText2D() {
  int err = 0;
  int cols = LoopCount(NAxis1[0], kMaxCols, err);
  int rows = err ? 0 : LoopCount(NAxis2[0], kMaxRows, err);
  if (err) {
    FileError(err);
    return;
  }
  std::string out;
  out.reserve(static_cast<size_t>(cols) * (static_cast<size_t>(rows) * 12 + 2));
  for (int c = 1; c <= cols; ++c) {
    for (int r = 1; r <= rows; ++r) {
      out += PrintForm(Frame2D[r][c]);
      if (r < rows) out += ',';
    }
    out += "\r\n";
  }
  if ((err = ReplaceFile(JoinPath(DataPath, TextFileName[0]), out))) FileError(err);
}

}  // namespace tolmek
