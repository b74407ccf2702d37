#pragma once
// FITS images in and out of the frame slots.
//
// The readers take the folder from DataPath and the name from the slot's SlotFileName; the
// writers also take the type to write from SaveBitPix. A reader that refuses a file or fails
// leaves the slot exactly as it was; a writer that refuses or fails leaves the target file and
// the slot's cards as they were. Both report to the user through the port.

#include <cstdint>

namespace tolmek {

// Reads the 2-D frame of slot 0 into Frame2D (the DAO variant when LoadDAOFlag is set). True
// when the file was read; false when nothing was read (refused, failed, or no name or folder).
bool ReadFits2D();
// Reads a 1-D spectrum into Spec of slot 1, 2 or 4; true when it was read.
bool ReadFits1D(int16_t& slot);
// Writes slot 0's frame.
void WriteFits2D();
// Writes the spectrum of slot 3 (with slot 0's header) or slot 4.
void WriteFits1D(int16_t& slot);
// Cuts or pads every card of the slot to exactly 80 characters.
void PadHeaderCards(int16_t& slot);

}  // namespace tolmek
