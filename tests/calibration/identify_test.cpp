// Line identification on the engine side: the peak a press picks, the table proposal, the
// running linear fit, and the clearing of identifications; and the arc plot's mappings.
#include "calibration/identify.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "base/convert.h"
#include "calibration/arc_plot.h"
#include "calibration/centroid.h"
#include "calibration_test.h"
#include "core/format.h"
#include "core/lsq.h"
#include "core/store.h"

using namespace tolmek;
using namespace tolmek::test;

namespace {

class Identify : public CalibrationTest {
 protected:
  // Arc 1 with one symmetric peak at pixel 100 on a 200-pixel spectrum.
  void OnePeak(int at = 100) {
    LoadArc(1, 200, [at](int i) { return Gauss(i, at, 3, 1000); });
    SetArcAxes(1);
    CurrentSlot = 1;
  }
  // The x of a press at pixel p (the press mapping inverted).
  static double PressX(int s, double p) { return ArcLeft[s] + (p - 1) / (NAxis1[s] - 1) * (ArcRight[s] - ArcLeft[s]); }
  bool PressAt(double pixel, double y = 2000) {
    ClickX = static_cast<int16_t>(std::lround(PressX(CurrentSlot, pixel)));
    ClickY = static_cast<int16_t>(y);
    return LocatePeakAtClick();
  }
  // A peak at pixel p given a centroid (p + 0.25) and the wavelength wl.
  static void Identified(int s, int p, double wl) {
    PeakCentroid[s][p] = p + 0.25;
    PeakWL[s][p] = wl;
  }
  static void Table(const std::vector<double>& wl) {
    WLTableCount = static_cast<int16_t>(wl.size());
    for (size_t k = 0; k < wl.size(); ++k) {
      WLTableWL[k + 1] = wl[k];
      WLTableLabel[k + 1] = "L" + std::to_string(k + 1);
    }
  }
};

TEST_F(Identify, ArcBoxAndMappingsOfTheDefaultWindow) {
  LoadArc(1, 2048, [](int i) { return 800 + i; });
  SetArcAxes(1);
  EXPECT_EQ(ArcLeft[1], 800);
  EXPECT_EQ(ArcRight[1], 13585);
  EXPECT_EQ(ArcWidth[1], 12786);
  EXPECT_EQ(ArcTop[1], 300);
  EXPECT_EQ(ArcBottom[1], 3950);
  EXPECT_EQ(ArcHeight[1], 3651);
  EXPECT_EQ(ArcXSpan[1], 2048);
  // The three x mappings differ: pixel 1's right edge on the staircase, the press and read-out
  // that map the box onto pixels 1 .. N, and the mark of a line.
  EXPECT_NEAR(PlotX(ArcRecord(1), 2), 800 + 12786.0 / 2048, 1e-9);
  EXPECT_DOUBLE_EQ(ArcClickFraction(1, 13585), 2048);
  EXPECT_DOUBLE_EQ(ArcColumnReadout(1, 800), 1);
  EXPECT_DOUBLE_EQ(ArcMarkX(1, 2048), 800 + 12786);
  EXPECT_DOUBLE_EQ(ArcMarkX(1, 1), 800);
  EXPECT_EQ(ArcCaption(1), "Arc 1   File:  arc1.fts     Object:  Fe-Ar");
}

TEST_F(Identify, OnePixelArcAndFlatArcMapWithoutDividingByZero) {
  LoadArc(2, 1, [](int) { return 0.0; });
  SetArcAxes(2);
  EXPECT_EQ(ArcYRange[2], 0);
  EXPECT_EQ(ArcXMax[2] - ArcXMin[2], 0);
  EXPECT_DOUBLE_EQ(ArcMarkX(2, 1), ArcLeft[2]);
  EXPECT_TRUE(std::isfinite(ArcColumnReadout(2, 5000)));
  EXPECT_TRUE(std::isfinite(ArcIntensityReadout(2, 2000)));
  // A press finds no peak in a one-pixel arc.
  CurrentSlot = 2;
  ClickX = 5000;
  ClickY = 2000;
  EXPECT_FALSE(LocatePeakAtClick());
  EXPECT_EQ(port.messages, std::vector<std::string>{kNoMaximumMessage});
}

TEST_F(Identify, PressPicksAChecksAndCentroidsThePeak) {
  OnePeak();
  // Outside the box: nothing, silently.
  ClickX = ArcLeft[1];
  ClickY = 2000;
  EXPECT_FALSE(LocatePeakAtClick());
  EXPECT_TRUE(port.messages.empty());
  // 10 pixels off the maximum lands on the end of the search window: refused.
  MaxPix = 5;
  EXPECT_FALSE(PressAt(110));
  EXPECT_EQ(port.messages, std::vector<std::string>{kNoMaximumMessage});
  EXPECT_EQ(MaxPix, 5);
  // 9 pixels off it is accepted and centroided.
  EXPECT_TRUE(PressAt(91));
  EXPECT_EQ(MaxPix, 100);
  EXPECT_NEAR(PeakCentroid[1][100], 100, 1e-12);
  // A second press keeps the stored centroid.
  PeakCentroid[1][100] = 99.75;
  EXPECT_TRUE(PressAt(102));
  EXPECT_EQ(PeakCentroid[1][100], 99.75);
  // Below 1 % of the plot's top.
  ArcYMax[1] = 200000;
  port.messages.clear();
  EXPECT_FALSE(PressAt(100));
  EXPECT_EQ(port.messages.size(), 1u);
  // A window with nothing above 0 is refused, never taken for the earlier peak.
  ArcYMax[1] = 1000;
  for (int i = 1; i <= 200; ++i) Spec[1][i] = 0;
  MaxPix = 100;
  port.messages.clear();
  EXPECT_FALSE(PressAt(100));
  EXPECT_EQ(port.messages, std::vector<std::string>{kNoMaximumMessage});
}

TEST_F(Identify, TableProposal) {
  struct Case {
    const char* what;
    std::vector<double> table;
    double est;
    int want;
  };
  const Case cases[] = {
      {"unsorted", {6965.43, 4158.59, 5606.73, 4200.67, 7503.87}, 4190, 4},
      {"equally near: the earlier wins", {6400, 6500}, 6450, 1},
      {"equally near, other order", {6500, 6400}, 6450, 1},
      {"empty table", {}, 5000, 0},
      {"nothing within 9999", {20000}, 5000, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Table(c.table);
    EXPECT_EQ(ProposeTableLine(c.est), c.want);
  }
}

TEST_F(Identify, LinesAreGatheredInPixelOrder) {
  LoadArc(1, 1400, [](int) { return 1.0; });
  Identified(1, 900, 6000);
  Identified(1, 150, 4500);
  Identified(1, 1200, 7000);
  CurrentSlot = 1;
  GatherIDLines();
  ASSERT_EQ(NLines[1], 3);
  EXPECT_EQ(LineCentroid[1][1], 150.25);
  EXPECT_EQ(LineCentroid[1][2], 900.25);
  EXPECT_EQ(LineCentroid[1][3], 1200.25);
  EXPECT_EQ(FitY[1], 4500);
  EXPECT_EQ(FitX[3], 1200.25);
}

TEST_F(Identify, UpdateFitStoresRefitsAndRefuses) {
  LoadArc(1, 1400, [](int) { return 1.0; });
  CurrentSlot = 1;
  double est = 0, lambda = 0;
  // Range check first; 3000 and 9000 themselves pass.
  PeakCentroid[1][150] = 150.25;
  MaxPix = 150;
  EXPECT_EQ(UpdateFit("2999.999", est, lambda), UpdateResult::kRefused);
  EXPECT_EQ(port.messages, std::vector<std::string>{kBadWavelengthMessage});
  EXPECT_EQ(UpdateFit("abc", est, lambda), UpdateResult::kRefused);
  EXPECT_EQ(UpdateFit(" 3000", est, lambda), UpdateResult::kStored);
  EXPECT_EQ(PeakWL[1][150], 3000);
  EXPECT_EQ(NLines[1], 1);
  // A second wavelength for the same peak is ignored.
  EXPECT_EQ(UpdateFit("4000", est, lambda), UpdateResult::kIgnored);
  EXPECT_EQ(PeakWL[1][150], 3000);
  // A peak without centroid is refused.
  MaxPix = 600;
  port.messages.clear();
  EXPECT_EQ(UpdateFit("5000", est, lambda), UpdateResult::kRefused);
  EXPECT_EQ(port.messages, std::vector<std::string>{kNoCentroidMessage});
  EXPECT_EQ(PeakWL[1][600], 0);
  // The second line fits; the fit clears the arc's difference-fit flag and its "DONE!" labels.
  PeakCentroid[1][600] = 600.25;
  WLFitDone[1] = kTrue;
  WLFitDone[2] = kTrue;
  port.SetText("frmPlot_Arc1", "Label16", "DONE!");
  port.SetText("frmMain", "Label31", "DONE!");
  EXPECT_EQ(UpdateFit("9000", est, lambda), UpdateResult::kFitted);
  EXPECT_EQ(port.Text("frmPlot_Arc1", "Label16"), "");
  EXPECT_EQ(port.Text("frmMain", "Label31"), "");
  EXPECT_EQ(NLines[1], 2);
  EXPECT_NEAR(LinSlope[1], 6000.0 / 450, 1e-9);
  EXPECT_NEAR(est, 9000, 1e-9);
  EXPECT_EQ(LinRMS[1], 0);
  EXPECT_EQ(WLFitDone[1], kFalse);
  EXPECT_EQ(WLFitDone[2], kTrue);
}

TEST_F(Identify, AFiftyFirstLineIsRefused) {
  LoadArc(1, 1400, [](int) { return 1.0; });
  CurrentSlot = 1;
  for (int k = 1; k <= 50; ++k) Identified(1, 20 * k, 4000 + k);
  GatherIDLines();
  ASSERT_EQ(NLines[1], 50);
  PeakCentroid[1][1300] = 1300.25;
  MaxPix = 1300;
  double est = 0, lambda = 0;
  EXPECT_EQ(UpdateFit("6000", est, lambda), UpdateResult::kRefused);
  EXPECT_EQ(port.messages, std::vector<std::string>{kTooManyLinesMessage});
  EXPECT_EQ(PeakWL[1][1300], 0);
  EXPECT_EQ(NLines[1], 50);
}

// A mask's lines leave older identifications at other pixels outside the line lists; the next
// gathering can find more than the lists hold. The leftmost 50 are kept, and the user is told.
TEST_F(Identify, AGatheringBeyondFiftyLinesSaysSo) {
  LoadArc(1, 1400, [](int) { return 1.0; });
  CurrentSlot = 1;
  for (int k = 1; k <= 52; ++k) Identified(1, 20 * k, 4000 + k);
  NLines[1] = 49;  // as "Apply Mask" left it
  PeakCentroid[1][1300] = 1300.25;
  MaxPix = 1300;
  double est = 0, lambda = 0;
  EXPECT_EQ(UpdateFit("6000", est, lambda), UpdateResult::kFitted);
  EXPECT_EQ(port.messages, std::vector<std::string>{kLinesDroppedMessage});
  ASSERT_EQ(NLines[1], 50);
  EXPECT_EQ(LineCentroid[1][1], 20.25);
  EXPECT_EQ(LineCentroid[1][50], 1000.25);
}

TEST_F(Identify, DeleteEntryRemovesPeaksWithinThreePixels) {
  LoadArc(1, 1400, [](int) { return 1.0; });
  CurrentSlot = 1;
  Identified(1, 50, 4000);
  Identified(1, 100, 4050);
  Identified(1, 103, 4051.5);
  Identified(1, 104, 4052);
  Identified(1, 300, 4200);
  PeakCentroid[1][98] = 98.1;  // centroided, not identified
  GatherIDLines();
  ASSERT_EQ(NLines[1], 5);
  WLFitDone[1] = kTrue;
  MaxPix = 100;
  DeleteEntry();
  EXPECT_EQ(PeakCentroid[1][98], 0);
  EXPECT_EQ(PeakWL[1][103], 0);
  EXPECT_EQ(PeakWL[1][104], 4052);
  EXPECT_EQ(NLines[1], 3);
  double a = 0, b = 0, r = 0;
  ASSERT_TRUE(FitLine(FitX, FitY, 1, 3, a, b, r));
  EXPECT_DOUBLE_EQ(LinIntercept[1], a);
  EXPECT_DOUBLE_EQ(LinSlope[1], b);
  EXPECT_DOUBLE_EQ(LinRMS[1], std::sqrt(r / 2));
  EXPECT_EQ(WLFitDone[1], kFalse);
  // With one line left the previous fit stays.
  MaxPix = 52;
  DeleteEntry();
  ASSERT_EQ(NLines[1], 2);
  b = LinSlope[1];
  MaxPix = 300;
  DeleteEntry();
  EXPECT_EQ(NLines[1], 1);
  EXPECT_DOUBLE_EQ(LinSlope[1], b);
}

TEST_F(Identify, DeleteAllIDsClearsTheArcOnly) {
  LoadArc(2, 1400, [](int) { return 1.0; });
  LoadArc(1, 1400, [](int) { return 1.0; });
  for (int s : {1, 2}) {
    Identified(s, 200, 5000);
    PeakCentroidErr[s][200] = 0.01;
    NLines[s] = 1;
    LinIntercept[s] = 4000;
    LinSlope[s] = 0.5;
    LinRMS[s] = 0.1;
    MaskApplied[s] = WLFitDone[s] = kTrue;
  }
  DeleteAllIDs(2);
  EXPECT_EQ(CurrentSlot, 2);
  EXPECT_EQ(PeakCentroid[2][200], 0);
  EXPECT_EQ(PeakWL[2][200], 0);
  EXPECT_EQ(PeakCentroidErr[2][200], 0.01);
  EXPECT_EQ(NLines[2], 0);
  EXPECT_EQ(LinIntercept[2] + LinSlope[2] + LinRMS[2], 0);
  EXPECT_EQ(MaskApplied[2], kFalse);
  EXPECT_EQ(WLFitDone[2], kFalse);
  EXPECT_EQ(PeakWL[1][200], 5000);
  EXPECT_EQ(WLFitDone[1], kTrue);
  // The cleared peak cannot be given a wavelength until it is clicked again.
  MaxPix = 200;
  double est = 0, lambda = 0;
  EXPECT_EQ(UpdateFit("5000", est, lambda), UpdateResult::kRefused);
}

}  // namespace

namespace {

TEST_F(Identify, ReadOutsOfTheIdentificationWindow) {
  PeakReadouts r;
  CurrentSlot = 3;
  MaxPix = 10;
  EXPECT_FALSE(ReadoutsAtMaxPix(r));
  CurrentSlot = 1;
  MaxPix = 0;
  EXPECT_FALSE(ReadoutsAtMaxPix(r));

  MaxPix = 403;
  PeakCentroid[1][403] = 402.65;
  PeakCentroidErr[1][403] = 0.0125;
  NLines[1] = 1;
  ASSERT_TRUE(ReadoutsAtMaxPix(r));
  EXPECT_EQ(r.maxPix, " 403");
  EXPECT_EQ(r.centroid, FormatFixed(402.65, 11, 5));
  EXPECT_EQ(r.error, FormatFixed(0.0125, 11, 5));
  EXPECT_EQ(r.terms, " 1");
  EXPECT_EQ(r.estimate, "");
  EXPECT_EQ(r.proposal, 0);
  EXPECT_EQ(r.rms, "");

  NLines[1] = 2;
  LinIntercept[1] = 4000;
  LinSlope[1] = 0.5;
  LinRMS[1] = 0.25;
  WLTableCount = 2;
  WLTableWL[1] = 4100;
  WLTableLabel[1] = "Fe";
  WLTableWL[2] = 4202;
  WLTableLabel[2] = "<b>Ar</b>";
  ASSERT_TRUE(ReadoutsAtMaxPix(r));
  const double est = 4000 + 0.5 * 402.65;
  EXPECT_EQ(r.estimate, FormatFixed(est, 11, 5));
  EXPECT_EQ(r.proposal, 2);
  EXPECT_EQ(r.tableWL, FormatFixed(4202, 11, 5));
  EXPECT_EQ(r.tableLabel, "<b>Ar</b>");
  EXPECT_EQ(r.deviation, FormatFixed(est - 4202, 11, 5));
  EXPECT_EQ(r.rms, FormatFixed(0.25, 9, 3));

  std::string wl, label, deviation;
  EXPECT_FALSE(TableLineReadouts(0, r.estimate, wl, label, deviation));
  EXPECT_FALSE(TableLineReadouts(3, r.estimate, wl, label, deviation));
  ASSERT_TRUE(TableLineReadouts(1, r.estimate, wl, label, deviation));
  EXPECT_EQ(wl, FormatFixed(4100, 11, 5));
  EXPECT_EQ(label, "Fe");
  EXPECT_EQ(deviation, FormatFixed(Val(r.estimate) - 4100, 11, 5));
}

}  // namespace
