/*
 * Puts the shared store back to its start-up values and finds the array element that holds a given
 * coefficient of the difference fit. The reset works directly on the module-level variables.
 * Arrays go through one template that handles numbers and strings of any depth, and the fit
 * coefficients are reached through the same lookup that other callers use. A variable added to the
 * store has to be added to the reset as well, or it keeps its old value.
 */
#include "core/store.h"

#include <algorithm>
#include <type_traits>

namespace tolmek {

namespace {
// Takes the array by reference so that its bounds come from the type; a pointer such as Frame2D
// does not match. Each call strips one dimension until the elements are plain values, and T{} then
// gives 0 for numbers and an empty string for std::string.
template <typename T, size_t N>
void Zero(T (&a)[N]) {
  if constexpr (std::is_array_v<T>) {
    for (auto& row : a) Zero(row);
  } else {
    std::fill(std::begin(a), std::end(a), T{});
  }
}
}  // namespace

// Rows of the table go by power from 2 and columns by exponent, and the result points at the arc's
// element. For n = 1, p = 3, k = 2 it is row 1, column 2, so WLDiffCoef3_2 + 1.
double* WLDiffCoef(int n, int p, int k) {
  static double* const kTable[4][6] = {
      {WLDiffCoef2_0, WLDiffCoef2_1, WLDiffCoef2_2, nullptr, nullptr, nullptr},
      {WLDiffCoef3_0, WLDiffCoef3_1, WLDiffCoef3_2, WLDiffCoef3_3, nullptr, nullptr},
      {WLDiffCoef4_0, WLDiffCoef4_1, WLDiffCoef4_2, WLDiffCoef4_3, WLDiffCoef4_4, nullptr},
      {WLDiffCoef5_0, WLDiffCoef5_1, WLDiffCoef5_2, WLDiffCoef5_3, WLDiffCoef5_4, WLDiffCoef5_5},
  };
  // Arc 0 is let through because the arrays have an element 0, which ResetStore clears too.
  // Testing k against p keeps the nullptr fillers of the table from being offset by n.
  if (n < 0 || n > 2 || p < 2 || p > 5 || k < 0 || k > p) return nullptr;
  return kTable[p - 2][k] + n;
}

// The paths are emptied too, so anything set in the store before this call is lost.
void ResetStore() {
  Zero(SlotFileName);
  Zero(TextFileName);
  MaskFileName.clear();
  WLTableFileName.clear();
  ObjectBaseName.clear();
  DataPath.clear();
  SettingsPath.clear();
  CurrentSlot = 0;

  Zero(HeaderCard);
  Zero(HeaderKey);
  Zero(HeaderValue);
  Zero(HeaderComment);
  Zero(HeaderCardCount);
  Zero(HeaderBytes);
  Zero(DataOffset);
  Zero(NAxis), Zero(NAxis1), Zero(NAxis2), Zero(NAxis3);
  Zero(BitPix), Zero(BZero), Zero(BScale);
  Zero(ObjectName);
  Zero(NAxisCard), Zero(NAxis1Card), Zero(NAxis2Card), Zero(NAxis3Card);
  Zero(BitPixCard), Zero(BZeroCard), Zero(OverscanCard), Zero(TrimCard);
  Zero(Crval1Card), Zero(Cd11Card);
  Zero(DataType);
  Zero(SaveBitPix);

  // The spare is filled whole by the read that makes it the frame.
  Frame2D = Frame2DBuffers[0];
  Zero(Frame2DBuffers[0]);
  Zero(Spec);
  Zero(SpecBackup);
  Zero(SpecPeak);
  Zero(SlotDataMin), Zero(SlotDataMax);
  Frame2DMax = 0;
  ColFixedYMax = 0;
  FrameGeneration = 0;

  LoadDAOFlag = kFalse;
  Trimmed = kFalse;
  BadColumn = FixStartRow = 0;
  SnipCol1 = SnipRow1 = SnipCol2 = SnipRow2 = 0;
  StartRow = CurRow = 0;
  ZoomFirstCol = ZoomLastCol = 0;
  CurCol = 0;
  FullRowAfterZap = kFalse;
  ContManual = kFalse;
  NArcFiles = 0;
  ApertureState = 0;
  BgClicks = 0;
  BgFitted = kFalse;

  LastRow = 0;
  ZoomFirstPending = kFalse;
  ZoomClickCol = 0;
  ZapSelected = kFalse;
  ZapLo = ZapHi = 0;
  ZapN = 0;
  UndoLo = UndoHi = 0;
  Zero(ZapBackup);
  UndoRow = 0;
  // After a reset this equals FrameGeneration, so the match alone does not mean there is a zap to
  // undo; UndoValid has to be cleared as well.
  UndoGeneration = 0;
  UndoValid = kFalse;

  Zero(PeakCentroid), Zero(PeakCentroidErr), Zero(PeakWL);
  Zero(NLines);
  Zero(LineCentroid), Zero(LineWL), Zero(LineDiff);
  Zero(FitX), Zero(FitY);
  Zero(LinIntercept), Zero(LinSlope), Zero(LinRMS);
  MaxPix = 0;
  Zero(MaskApplied), Zero(WLFitDone);
  Zero(BisectorMid);
  ClickX = ClickY = 0;
  Zero(WLDiffPower), Zero(WLDiffFitPower);
  // These bounds stay inside what WLDiffCoef accepts, so the result can be dereferenced without a
  // test.
  for (int p = 2; p <= 5; ++p)
    for (int k = 0; k <= p; ++k)
      for (int n = 0; n < 3; ++n) *WLDiffCoef(n, p, k) = 0;
  CalCd11 = CalCrval1 = 0;

  Zero(MaskCol), Zero(MaskWL);
  MaskCount = 0;
  Zero(WLTableWL);
  Zero(WLTableLabel);
  WLTableCount = 0;

  HelpParaCount = 0;
  Zero(HelpParaLen);

  AboutFormLeft = AboutFormTop = 0;
  ClickMaxFormLeft = ClickMaxFormTop = 0;
  HdrFormLeft = HdrFormTop = HdrFormWidth = HdrFormHeight = 0;
  HelpFormLeft = HelpFormTop = 0;
  LoadDataFormLeft = LoadDataFormTop = 0;
  LoadMaskFormLeft = LoadMaskFormTop = 0;
  LoadWLtableFormLeft = LoadWLtableFormTop = 0;
  MainFormLeft = MainFormTop = 0;
  Zero(ArcFormLeft), Zero(ArcFormTop), Zero(ArcFormWidth), Zero(ArcFormHeight);
  RowFormLeft = RowFormTop = RowFormWidth = RowFormHeight = 0;
  ColFormLeft = ColFormTop = ColFormWidth = ColFormHeight = 0;
  ContFormLeft = ContFormTop = ContFormWidth = ContFormHeight = 0;
  Zero(WLDiffFormLeft), Zero(WLDiffFormTop), Zero(WLDiffFormWidth), Zero(WLDiffFormHeight);
  SaveDataFormLeft = SaveDataFormTop = 0;
  Save1DTextFormLeft = Save1DTextFormTop = 0;
  Save2DTextFormLeft = Save2DTextFormTop = 0;
  SaveMaskFormLeft = SaveMaskFormTop = 0;
}

}  // namespace tolmek
