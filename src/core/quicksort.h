#pragma once
// In-place quicksort of the shared work array, used by the medians.

namespace tolmek {

// Work array: callers copy values into elements 1 to n (n at most 200) and sort 1 to n.
inline double SortWork[201];

// Sorts SortWork[lo..hi] ascending; indexes outside 0 to 200 are clamped to it.
void QuickSort(int lo, int hi);

}  // namespace tolmek
