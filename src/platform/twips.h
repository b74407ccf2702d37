#pragma once
// Twips: the unit of every position and size in the program. 15 twips make one pixel; the
// conversion happens here only.

#include <cmath>

namespace tolmek {

constexpr int kTwipsPerPixel = 15;

inline int TwipsToPixels(double twips) { return static_cast<int>(std::lround(twips / kTwipsPerPixel)); }
inline double PixelsToTwips(double pixels) { return pixels * kTwipsPerPixel; }

}  // namespace tolmek
