#pragma once
// Repair of one bad CCD column of the 2-D frame: every pixel becomes the median of its three
// left and three right neighbours in the same row.

#include <cstdint>

namespace tolmek {

// The values whose median MedianOfNeighbours returns, in elements 1 to n (element 0 unused).
inline double NeighbourValues[11];

// Median of NeighbourValues[1..n] (n clamped to 1..10), sorted through SortWork; for an even n
// the mean of the two middle values.
double MedianOfNeighbours(int16_t n);

// Repairs column BadColumn of Frame2D in rows 1 to NAXIS2 of slot 0, sets FixStartRow to the
// row of the brightest pixel two columns away on the side of the frame centre, and disables
// the main window's "Fix !". Returns false, changing nothing, when the column has not three
// neighbours on each side inside the frame (the main window refuses such a column first).
// A repair raises FrameGeneration.
bool FixBadColumn();

}  // namespace tolmek
