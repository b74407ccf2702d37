#pragma once
// The loaded 2-D frame's extent as loop bounds: NAXIS1 and NAXIS2 of slot 0 rounded to integers
// and held inside the tables, so that no routine reads or writes outside Frame2D whatever the
// header said.

#include <algorithm>

#include "core/store.h"
#include "platform/convert.h"

namespace tolmek {

inline int FrameCols() { return std::clamp<int>(CInt(NAxis1[0]), 0, kMaxCols); }
inline int FrameRows() { return std::clamp<int>(CInt(NAxis2[0]), 0, kMaxRows); }

}  // namespace tolmek
