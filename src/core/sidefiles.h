#pragma once
// The text files besides FITS: the line mask (written and read), the wavelength table (read) and
// the text dumps of a 1-D spectrum and of the 2-D frame (written). Each routine takes its names
// from the store (DataPath, MaskFileName, WLTableFileName, TextFileName, CurrentSlot) and reports
// failures by message boxes through the port.
//
// Readers accept CR LF, LF or CR line ends; writers write CR LF and replace the target whole.

namespace tolmek {

// The identified lines of the current arc into DataPath/MaskFileName; they become the current
// mask and the arc window's Label13 shows the file name.
void WriteMask();
// The mask DataPath/MaskFileName becomes the current mask; a refused or failed read leaves the
// previous mask (and the label) as they were and returns false.
bool ReadMask();
// The wavelength table WLTableFileName, relative to the current directory. Any failure empties
// the table with one fixed message.
void ReadWLTable();
// Spec of the current slot, one line per pixel, into DataPath/TextFileName(CurrentSlot).
void WriteText1D();
// Frame2D, one line per column, into DataPath/TextFileName(0).
void WriteText2D();

}  // namespace tolmek
