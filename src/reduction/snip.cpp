#include "reduction/snip.h"

#include "core/port.h"
#include "core/store.h"
#include "base/convert.h"
#include "core/frame_extent.h"

namespace tolmek {

std::string IntegerCard(const std::string& keyword, int value) {
  std::string card = keyword;
  card.resize(8, ' ');
  card += '=';
  const std::string digits = TrimmedTextForm(value);
  // Columns 10 to 30 hold the value, right-justified (FITS fixed format).
  if (digits.size() < 21) card.append(21 - digits.size(), ' ');
  card += digits;
  card += "/ ";
  return card;
}

bool SnipFrame() {
  const int cols = FrameCols();
  const int rows = FrameRows();
  const int c1 = SnipCol1, r1 = SnipRow1, c2 = SnipCol2, r2 = SnipRow2;
  if (c1 < 1 || c2 < c1 || c2 > cols || r1 < 1 || r2 < r1 || r2 > rows) return false;
  if (HeaderCardCount[0] > kMaxCards - 2) {
    ui().Message(kSnipHeaderFull);
    return false;
  }

  const int newCols = c2 - c1 + 1, newRows = r2 - r1 + 1;
  const int dc = c1 - 1, dr = r1 - 1;
  // Both offsets are >= 0 and the copy ascends, so every source is read before it is overwritten.
  for (int col = 1; col <= newCols; ++col)
    for (int row = 1; row <= newRows; ++row) Frame2D[row][col] = Frame2D[row + dr][col + dc];

  NAxis1[0] = newCols;
  NAxis2[0] = newRows;
  const int card1 = NAxis1Card[0], card2 = NAxis2Card[0];
  if (card1 >= 1 && card1 <= kMaxCards) HeaderCard[0][card1] = IntegerCard("NAXIS1", newCols);
  if (card2 >= 1 && card2 <= kMaxCards) HeaderCard[0][card2] = IntegerCard("NAXIS2", newRows);

  const std::string section = "(" + TrimmedTextForm(c1) + "," + TrimmedTextForm(r1) + ") to (" +
                              TrimmedTextForm(c2) + "," + TrimmedTextForm(r2) + ") inclusive (col, row)";
  HeaderCard[0][++HeaderCardCount[0]] = "HISTORY  Tolmek snipped out section " + section;
  HeaderCard[0][++HeaderCardCount[0]] = "OVERSCAN  Tolmek snipped out section " + section;

  Trimmed = kTrue;
  // Any background fit belongs to the frame before the cut.
  BgFitted = kFalse;
  ++FrameGeneration;
  ui().SetEnabled("frmMain", "Command1", false);
  return true;
}

}  // namespace tolmek
