#pragma once
// Selection state of the column window that the background fit and the crunch read: the
// aperture, the two background ranges, the levels their brackets are drawn at, the power of the
// background model and the scale choice. ApertureState, BgClicks, BgFitted and CurCol live in
// the shared store, since a new 2-D read resets them.

#include <cstdint>

#include "core/store.h"

namespace tolmek {

inline int16_t ApertureLo = 0, ApertureHi = 0;  // first and last aperture row, inclusive
inline double ApertureMarkY = 0;                // level of the aperture bracket (pixel-value units)
inline int16_t BgLo1 = 0, BgHi1 = 0;            // background range 1, inclusive
inline int16_t BgLo2 = 0, BgHi2 = 0;            // background range 2, inclusive
inline double BgMarkY = 0;                      // level of both background brackets
inline int16_t BgPower = 0;                     // 0 median, 1 line, 2 parabola, 3 cubic (refused)
inline int16_t ColFixedScale = kFalse;          // vertical scale Fixed (True) or Auto (False)

// Puts the column window's selection state back in its start-up state.
inline void ResetColumnState() {
  ApertureLo = ApertureHi = 0;
  ApertureMarkY = 0;
  BgLo1 = BgHi1 = BgLo2 = BgHi2 = 0;
  BgMarkY = 0;
  BgPower = 0;
  ColFixedScale = kFalse;
}

}  // namespace tolmek
