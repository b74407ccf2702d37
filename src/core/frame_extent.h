#pragma once
// Extents as loop bounds: NAXIS1 and NAXIS2 rounded to integers and held inside the tables, so
// that no routine reads or writes outside Frame2D or Spec whatever a header said.

#include <algorithm>

#include "core/store.h"
#include "base/convert.h"

namespace tolmek {

inline int FrameCols() { return std::clamp<int>(CInt(NAxis1[0]), 0, kMaxCols); }
inline int FrameRows() { return std::clamp<int>(CInt(NAxis2[0]), 0, kMaxRows); }
// The length of a slot's spectrum.
inline int SlotPixels(int slot) { return std::clamp<int>(CInt(NAxis1[slot]), 0, kMaxPixels); }

}  // namespace tolmek
