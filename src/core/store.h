#pragma once
// The shared store: every frame slot, its header cards and samples, the spectra, the side-file
// tables, the Part I settings and the window geometry record. Plain module-level state that the
// routines and windows read and write directly; tables are fixed in size and used from index 1.

#include <cstdint>
#include <string>

namespace tolmek {

constexpr int kSlots = 5;         // 0 the 2-D frame, 1 and 2 the arcs, 3 the crunched spectrum, 4 the object
constexpr int kMaxCards = 200;    // header cards per slot, END not counted
constexpr int kMaxRows = 500;     // rows of the 2-D frame
constexpr int kMaxCols = 3000;    // columns of the 2-D frame
constexpr int kMaxPixels = 3000;  // pixels of a spectrum
constexpr int kMaxLines = 50;     // identified lines per arc, lines of a mask
constexpr int kMaxTable = 1000;   // records of the wavelength table

constexpr int16_t kTrue = -1;
constexpr int16_t kFalse = 0;

// Data-type codes: the FITS BITPIX values, and 17 for 16-bit unsigned (BZERO 32768).
enum BitPixCode : int16_t {
  kInt16 = 16,
  kUInt16 = 17,
  kInt32 = 32,
  kReal32 = -32,
  kReal64 = -64,
};

// ---- File names and folders -------------------------------------------------------------
inline std::string SlotFileName[kSlots];  // FITS name without folder; empty = nothing loaded
inline std::string TextFileName[kSlots];  // last text dump; element 0 serves the 2-D dump
inline std::string MaskFileName;
inline std::string WLTableFileName;
inline std::string ObjectBaseName;        // slot 0's name without its extension
inline std::string DataPath;              // the data folder
inline std::string SettingsPath;          // the settings file, fixed at start-up
inline int16_t CurrentSlot = 0;

// ---- Header card store, per slot ----------------------------------------------------------
inline std::string HeaderCard[kSlots][kMaxCards + 1];
inline std::string HeaderKey[kSlots][kMaxCards + 1];
inline std::string HeaderValue[kSlots][kMaxCards + 1];
inline std::string HeaderComment[kSlots][kMaxCards + 1];
inline int16_t HeaderCardCount[kSlots];
inline int32_t HeaderBytes[kSlots];  // 80 * count + 3
inline int32_t DataOffset[kSlots];   // header rounded up to whole 2880-byte blocks
inline double NAxis[kSlots], NAxis1[kSlots], NAxis2[kSlots], NAxis3[kSlots];
inline double BitPix[kSlots], BZero[kSlots], BScale[kSlots];
inline std::string ObjectName[kSlots];
inline int16_t NAxisCard[kSlots], NAxis1Card[kSlots], NAxis2Card[kSlots], NAxis3Card[kSlots];
inline int16_t BitPixCard[kSlots], BZeroCard[kSlots], OverscanCard[kSlots], TrimCard[kSlots];
inline int16_t Crval1Card[kSlots], Cd11Card[kSlots];
inline int16_t DataType[kSlots];    // code of the samples held
inline int16_t SaveBitPix[kSlots];  // code chosen for the next save; 0 = none

// ---- Frame and spectra ---------------------------------------------------------------------
// Two buffers for the 2-D frame: the frame in use and a spare that a read fills. A read that
// succeeds makes its buffer the frame, so a refused or failed read never touches the frame.
inline double Frame2DBuffers[2][kMaxRows + 1][kMaxCols + 1];
inline double (*Frame2D)[kMaxCols + 1] = Frame2DBuffers[0];  // [row][column], used from 1
inline auto Frame2DSpare() -> double (*)[kMaxCols + 1] {
  return Frame2D == Frame2DBuffers[0] ? Frame2DBuffers[1] : Frame2DBuffers[0];
}
inline double Spec[kSlots][kMaxPixels + 1];
inline double SpecBackup[kSlots][kMaxPixels + 1];
inline double SpecPeak[kSlots];
inline double SlotDataMin[kSlots], SlotDataMax[kSlots];
inline double Frame2DMax = 0;
inline double ColFixedYMax = 0;
// Raised by every change of the frame's shape or contents as a whole (a read, a snip, a repair), so that
// state fitted to an earlier frame can tell it is stale.
inline uint32_t FrameGeneration = 0;

// ---- Flags and Part I settings -------------------------------------------------------------
inline int16_t LoadDAOFlag = kFalse;
inline int16_t Trimmed = kFalse;
inline int16_t BadColumn = 0;
inline int16_t FixStartRow = 0;
inline int16_t SnipCol1 = 0, SnipRow1 = 0, SnipCol2 = 0, SnipRow2 = 0;
inline int16_t StartRow = 0, CurRow = 0;
inline int16_t ZoomFirstCol = 0, ZoomLastCol = 0;
inline int16_t CurCol = 0;
inline int16_t FullRowAfterZap = kFalse;
inline int16_t ContManual = kFalse;
inline int16_t NArcFiles = 0;

// Column-window selection state that a new 2-D read resets.
inline int16_t ApertureState = 0;  // 0 none, 1 first row, 2 aperture set, -1 both ranges complete
inline int16_t BgClicks = 0;       // right clicks made, 0 to 4
inline int16_t BgFitted = kFalse;

// ---- Row window ----------------------------------------------------------------------------
inline int16_t LastRow = 0;                // the last row drawn; 0 until one has been
inline int16_t ZoomFirstPending = kFalse;  // waiting for the first of the two zoom clicks
inline int16_t ZoomClickCol = 0;           // the column of the first zoom click
inline int16_t ZapSelected = kFalse;
inline int16_t ZapLo = 0, ZapHi = 0;       // the zap range, inclusive
inline int16_t ZapN = 0;                   // pixels averaged on each side
inline int16_t UndoLo = 0, UndoHi = 0;     // the columns of the last zap
inline double ZapBackup[kMaxCols + 1];     // the values the last zap replaced, at their columns
// Where the last zap was made: Undo writes the backup back only into that row of that frame.
inline int16_t UndoRow = 0;
inline uint32_t UndoGeneration = 0;
inline int16_t UndoValid = kFalse;

// ---- Line identification state, per arc (1 and 2) ----------------------------------------
inline double PeakCentroid[3][kMaxPixels + 1];
inline double PeakCentroidErr[4][kMaxPixels + 1];
inline double PeakWL[3][kMaxPixels + 1];
inline int16_t NLines[kSlots];
inline double LineCentroid[3][kMaxLines + 1];
inline double LineWL[3][kMaxLines + 1];
inline double LineDiff[3][kMaxLines + 1];
inline double FitX[kMaxLines + 1], FitY[kMaxLines + 1];
inline double LinIntercept[3], LinSlope[3], LinRMS[3];
inline int16_t MaxPix = 0;
inline int16_t MaskApplied[3], WLFitDone[3];
inline double BisectorMid[kMaxLines + 1];  // midpoints of the peak being centroided, from 1
inline int16_t ClickX = 0, ClickY = 0;     // last press on an arc plot, twips

// ---- Difference fit, per arc (1 and 2) ---------------------------------------------------
inline int16_t WLDiffPower[3];     // power chosen in the window's combo box, 2 to 5
inline int16_t WLDiffFitPower[3];  // power of the last polynomial actually fitted; 0 = none
// Coefficient k of the polynomial of power p (x = pixel column), per arc.
inline double WLDiffCoef2_0[3], WLDiffCoef2_1[3], WLDiffCoef2_2[3];
inline double WLDiffCoef3_0[3], WLDiffCoef3_1[3], WLDiffCoef3_2[3], WLDiffCoef3_3[3];
inline double WLDiffCoef4_0[3], WLDiffCoef4_1[3], WLDiffCoef4_2[3], WLDiffCoef4_3[3], WLDiffCoef4_4[3];
inline double WLDiffCoef5_0[3], WLDiffCoef5_1[3], WLDiffCoef5_2[3], WLDiffCoef5_3[3], WLDiffCoef5_4[3],
    WLDiffCoef5_5[3];

// ---- Dispersion correction -----------------------------------------------------------------
inline double CalCd11 = 0, CalCrval1 = 0;  // the scale put into the CD1_1 and CRVAL1 cards
// The coefficient store of arc n for power p (2 to 5) and x^k, 0 <= k <= p; nullptr otherwise.
double* WLDiffCoef(int n, int p, int k);

// ---- Line mask and wavelength table ------------------------------------------------------
inline double MaskCol[kMaxLines + 1], MaskWL[kMaxLines + 1];
inline int16_t MaskCount = 0;
inline double WLTableWL[kMaxTable + 1];
inline std::string WLTableLabel[kMaxTable + 1];
inline int16_t WLTableCount = 0;

// ---- Help page last put up ------------------------------------------------------------------
inline int16_t HelpParaCount = 0;  // paragraphs of the page, at most 9
inline int16_t HelpParaLen[21];    // their lengths in characters, from 1

// ---- Window geometry record, twips ---------------------------------------------------------
inline int16_t AboutFormLeft, AboutFormTop;
inline int16_t ClickMaxFormLeft, ClickMaxFormTop;
inline int16_t HdrFormLeft, HdrFormTop, HdrFormWidth, HdrFormHeight;
inline int16_t HelpFormLeft, HelpFormTop;
inline int16_t LoadDataFormLeft, LoadDataFormTop;
inline int16_t LoadMaskFormLeft, LoadMaskFormTop;
inline int16_t LoadWLtableFormLeft, LoadWLtableFormTop;
inline int16_t MainFormLeft, MainFormTop;
inline int16_t ArcFormLeft[5], ArcFormTop[5], ArcFormWidth[5], ArcFormHeight[5];  // 1 to 4
inline int16_t RowFormLeft, RowFormTop, RowFormWidth, RowFormHeight;
inline int16_t ColFormLeft, ColFormTop, ColFormWidth, ColFormHeight;
inline int16_t ContFormLeft, ContFormTop, ContFormWidth, ContFormHeight;
inline int16_t WLDiffFormLeft[3], WLDiffFormTop[3], WLDiffFormWidth[3], WLDiffFormHeight[3];
inline int16_t SaveDataFormLeft, SaveDataFormTop;
inline int16_t Save1DTextFormLeft, Save1DTextFormTop;
inline int16_t Save2DTextFormLeft, Save2DTextFormTop;
inline int16_t SaveMaskFormLeft, SaveMaskFormTop;

// Puts the whole store back in its start-up state (every slot empty, every value 0).
void ResetStore();

// True for the two arc slots, 1 and 2.
inline bool IsArc(int slot) { return slot == 1 || slot == 2; }

// True when the slot holds a file (its name is set).
inline bool SlotLoaded(int slot) { return !SlotFileName[slot].empty(); }

}  // namespace tolmek
