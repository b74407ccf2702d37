#pragma once
// Trimming of the 2-D frame to the rectangle of columns SnipCol1..SnipCol2 and rows
// SnipRow1..SnipRow2 (inclusive), moved to the origin.

#include <string>

namespace tolmek {

// Refusal shown when the header has no room for the two cards the snip appends.
inline const char* const kSnipHeaderFull =
    "Sorry, the header is full: the snip needs room for 2 more cards.  Nothing was cut.";

// A fixed-format integer card: the keyword padded to 8, "=", the value right-justified to
// column 30, then "/ ".
std::string IntegerCard(const std::string& keyword, int value);

// Cuts Frame2D, rewrites the NAXIS1 and NAXIS2 cards of slot 0, appends a HISTORY and an
// OVERSCAN card, sets Trimmed, clears BgFitted, raises FrameGeneration and disables the main
// window's "Snip !". Returns false, changing nothing, when the corners do not lie inside the
// frame or the header holds more than 198 cards (then with a message).
bool SnipFrame();

}  // namespace tolmek
