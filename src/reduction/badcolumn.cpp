#include "reduction/badcolumn.h"

#include <algorithm>

#include "core/port.h"
#include "core/quicksort.h"
#include "core/store.h"
#include "core/frame_extent.h"

namespace tolmek {

double MedianOfNeighbours(int16_t n) {
  const int count = std::clamp<int>(n, 1, 10);
  for (int i = 1; i <= count; ++i) SortWork[i] = NeighbourValues[i];
  QuickSort(1, count);
  const int h = count / 2;
  if (count == 2 * h) return (SortWork[h] + SortWork[h + 1]) / 2;
  return SortWork[h + 1];
}

bool FixBadColumn() {
  const int cols = FrameCols();
  const int rows = FrameRows();
  const int bad = BadColumn;
  if (bad < 4 || bad > cols - 3) return false;

  // The reference column lies two pixels from the bad one, towards the frame centre.
  const int ref = bad > NAxis1[0] / 2 ? bad - 2 : bad + 2;
  double best = -99999;
  for (int r = 1; r <= rows; ++r) {
    if (Frame2D[r][ref] > best) {
      best = Frame2D[r][ref];
      FixStartRow = static_cast<int16_t>(r);
    }
  }

  // One pass over rows 1 to NAXIS2: the column itself is never among its neighbours, so the
  // order of the rows does not matter, and a stale FixStartRow cannot push the repair off the
  // frame.
  for (int r = 1; r <= rows; ++r) {
    NeighbourValues[1] = Frame2D[r][bad - 1];
    NeighbourValues[2] = Frame2D[r][bad - 2];
    NeighbourValues[3] = Frame2D[r][bad - 3];
    NeighbourValues[4] = Frame2D[r][bad + 1];
    NeighbourValues[5] = Frame2D[r][bad + 2];
    NeighbourValues[6] = Frame2D[r][bad + 3];
    Frame2D[r][bad] = MedianOfNeighbours(6);
  }
  // State kept for the frame as it was (the row window's undo) is stale now.
  ++FrameGeneration;

  ui().SetEnabled("frmMain", "Command2", false);
  return true;
}

}  // namespace tolmek
