// "Apply Mask", the linear fit it makes, and "Calc. Fit" up to the plot, on the engine alone.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "calibration/linefit.h"
#include "calibration/mask_peaks.h"
#include "calibration/wldiff_fixture.h"
#include "core/store.h"
#include "support/engine_test.h"

using namespace tolmek;
using namespace tolmek::test;

namespace {

// Gives each test a fresh 400-pixel arc 1 with two lines and a mask file name, so a test only has
// to supply the mask entries. The name must not be empty, because ApplyMask refuses without one
// even when entries are present.
class MaskApplication : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // Two lines 22 pixels apart, the right one higher: a search from 250 finds the left one
    // (240), from 251 the right one's shoulder (261), from 252 the right one (262).
    FillArc(1, 400, {{240, 100}, {262, 200}});
    MaskFileName = "arc.msk";
  }
  // Fills the mask arrays from entry 1, as the engine counts them, and leaves entry 0 alone.
  // Entries past the new MaskCount keep their old values, so a shorter mask relies on the count
  // alone.
  static void SetMask(const std::vector<std::pair<double, double>>& lines) {
    MaskCount = static_cast<int16_t>(lines.size());
    for (size_t k = 0; k < lines.size(); ++k) {
      MaskCol[k + 1] = lines[k].first;
      MaskWL[k + 1] = lines[k].second;
    }
  }
};

TEST_F(MaskApplication, Cases) {
  // One mask and its expected outcome. An empty message means that no message may appear; lines
  // and pixels are compared only when the mask is applied.
  struct Case {
    const char* what;
    std::vector<std::pair<double, double>> mask;
    bool applied;
    int lines;
    std::vector<int> pixels;  // the highest pixel of each line found, in mask order
    std::string message;
  };
  const std::string found2of3 = MaskLinesFoundMessage(2, 3);
  // Halves go to the even neighbour: 250.5 searches from 250 and 251.5 from 252. Rounding 250.5 up
  // to 251 would end on the shoulder at 261 instead of the peak at 240. A mask is applied once two
  // different peaks are found, even if other entries drop out.
  const Case cases[] = {
      {"columns 250.5 and 251.5 search from 250 and 252", {{250.5, 5000}, {251.5, 5100}}, true, 2, {240, 262}, ""},
      {"two mask lines on one peak", {{262, 5100}, {259, 5101}, {240, 5000}}, true, 3, {262, 262, 240}, ""},
      {"a line beyond the spectrum is left out", {{240, 5000}, {401, 5300}, {262, 5100}}, true, 2, {240, 262},
       found2of3},
      {"a line below pixel 1 is left out", {{0, 3900}, {240, 5000}, {262, 5100}}, true, 2, {240, 262}, found2of3},
      {"a line without a peak is left out", {{240, 5000}, {350, 5200}, {262, 5100}}, true, 2, {240, 262}, found2of3},
      {"all lines on one peak", {{262, 5100}, {259, 5101}}, false, 0, {}, kMaskTooFewPeaksMessage},
      {"an empty mask", {}, false, 0, {}, kEmptyMaskMessage},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // SetUp runs once for the whole table, so each case rebuilds the store, arc, file name and
    // port itself. Otherwise centroids or messages of one case would leak into the next.
    ResetStore();
    FillArc(1, 400, {{240, 100}, {262, 200}});
    MaskFileName = "arc.msk";
    port = RecordingPort();
    SetMask(c.mask);
    // The arc's state before: one earlier line and fit, which a refusal keeps.
    NLines[1] = 1;
    // 11, 22 and the 7 below are arbitrary markers: a refusal must leave them exactly as they are.
    LinIntercept[1] = 11;
    LinSlope[1] = 22;
    MaxPix = 7;
    int marks = 0;
    // The callback adds up arc numbers, so a total of 1 means one call, for arc 1, and 0 means no
    // call.
    EXPECT_EQ(ApplyMask(1, [&](int arc) { marks += arc; }), c.applied);
    EXPECT_EQ(CurrentSlot, 1);
    if (c.message.empty()) {
      EXPECT_TRUE(port.messages.empty());
    } else {
      ASSERT_EQ(port.messages.size(), 1u);
      EXPECT_EQ(port.messages[0], c.message);
    }
    if (!c.applied) {
      EXPECT_EQ(NLines[1], 1);
      EXPECT_EQ(LinIntercept[1], 11);
      EXPECT_EQ(LinSlope[1], 22);
      EXPECT_EQ(MaxPix, 7);
      EXPECT_EQ(MaskApplied[1], kFalse);
      EXPECT_EQ(marks, 0);
      EXPECT_FALSE(port.WasWritten("frmPlot_Arc1", "Label15"));
      // No centroid may remain after a refusal, not even at 262, which the mask with all its lines
      // on one peak does find.
      for (int p = 1; p <= 400; ++p) ASSERT_EQ(PeakCentroid[1][p], 0) << p;
      continue;
    }
    EXPECT_EQ(marks, 1);
    EXPECT_EQ(MaskApplied[1], kTrue);
    EXPECT_EQ(port.Text("frmPlot_Arc1", "Label15"), "DONE!");
    ASSERT_EQ(NLines[1], c.lines);
    for (int k = 1; k <= c.lines; ++k) {
      // The expected pixels count from 0, the engine's line lists from 1.
      const int p = c.pixels[k - 1];
      EXPECT_DOUBLE_EQ(LineCentroid[1][k], PeakCentroid[1][p]) << k;
      EXPECT_NEAR(LineCentroid[1][k], p, 1e-9) << k;  // symmetric lines centroid on their centre
      EXPECT_GT(PeakWL[1][p], 0) << k;
    }
    // MaxPix ends on the last line found in mask order, not the rightmost or highest: 262, 262,
    // 240 leaves 240.
    EXPECT_EQ(MaxPix, c.pixels.back());
    // The fit goes through the lines found, duplicates included.
    double sx = 0, sy = 0, sxx = 0, sxy = 0;
    for (int k = 1; k <= c.lines; ++k) {
      sx += LineCentroid[1][k];
      sy += LineWL[1][k];
      sxx += LineCentroid[1][k] * LineCentroid[1][k];
      sxy += LineCentroid[1][k] * LineWL[1][k];
    }
    const double n = c.lines;
    // Least-squares slope from the sums. For 240 and 262 at 5000 and 5100 it is 2200 / 484, about
    // 4.545. With 262 listed twice, at 5100 and 5101, both count and the slope becomes 100.5 / 22,
    // about 4.568. The divisor is not zero because every applied case has two different centroids.
    EXPECT_NEAR(LinSlope[1], (n * sxy - sx * sy) / (n * sxx - sx * sx), 1e-9);
  }
}

// Mask columns 262 and 259 both lead to pixel 262. The line list keeps an entry for each, but
// PeakWL has one place per pixel, so the later 5101 replaces 5100.
TEST_F(MaskApplication, LaterWavelengthOfTwoOnOnePeakStaysAtThePixel) {
  SetMask({{262, 5100}, {259, 5101}, {240, 5000}});
  ASSERT_TRUE(ApplyMask(1));
  EXPECT_EQ(LineWL[1][1], 5100);
  EXPECT_EQ(LineWL[1][2], 5101);
  EXPECT_EQ(PeakWL[1][262], 5101);
}

// The mask entries are valid here, so the refusal depends on the empty file name alone.
TEST_F(MaskApplication, WithoutMaskFileNothingChanges) {
  MaskFileName.clear();
  SetMask({{240, 5000}, {262, 5100}});
  EXPECT_FALSE(ApplyMask(1));
  EXPECT_EQ(port.messages, std::vector<std::string>{kNoMaskFileMessage});
  EXPECT_EQ(NLines[1], 0);
  EXPECT_EQ(MaskApplied[1], kFalse);
}

TEST_F(MaskApplication, TwiceGivesTheSameLinesAndFit) {
  SetMask({{240, 5000}, {262, 5100}});
  int marks = 0;
  ASSERT_TRUE(ApplyMask(1, [&](int) { ++marks; }));
  // Copied before the second run, which writes the same variables. The comparisons are exact:
  // centroids already stored must not alter the result.
  const double c1 = LineCentroid[1][1], c2 = LineCentroid[1][2], a = LinIntercept[1], b = LinSlope[1];
  ASSERT_TRUE(ApplyMask(1, [&](int) { ++marks; }));
  EXPECT_EQ(NLines[1], 2);
  EXPECT_EQ(LineCentroid[1][1], c1);
  EXPECT_EQ(LineCentroid[1][2], c2);
  EXPECT_EQ(LinIntercept[1], a);
  EXPECT_EQ(LinSlope[1], b);
  EXPECT_EQ(marks, 2);  // drawn over each other
}

TEST_F(MaskApplication, ReplacesEarlierIdentificationsAndKeepsTheirRms) {
  // Four lines identified by hand before, with their fit's RMS.
  NLines[1] = 4;
  LinRMS[1] = 0.123;
  PeakWL[1][100] = 4500;
  SetMask({{240, 5000}, {262, 5100}});
  ASSERT_TRUE(ApplyMask(1));
  EXPECT_EQ(NLines[1], 2);
  // ApplyMask does not update LinRMS, so the value still belongs to the four earlier lines, not to
  // the new fit.
  EXPECT_EQ(LinRMS[1], 0.123);
  EXPECT_EQ(PeakWL[1][100], 4500);  // kept, but not among the lines
}

TEST_F(MaskApplication, AMaskFromOneArcIdentifiesTheOtherShifted) {
  // The mask of arc 1's lines applied to arc 2, whose lines lie 0.4 pixel further right.
  const auto lines = TestLines();
  FillArc(1, 1000, lines);
  FillArc(2, 1000, lines, 0.4);
  std::vector<std::pair<double, double>> mask;
  for (const ArcLine& l : lines) mask.push_back({l.centre, TrueWavelength(l.centre)});
  SetMask(mask);
  // The mask columns are the unshifted centres, so each search starts about 0.4 pixel left of its
  // line in arc 2 and must still reach it.
  ASSERT_TRUE(ApplyMask(2));
  ASSERT_EQ(NLines[2], static_cast<int>(lines.size()));
  for (size_t k = 0; k < lines.size(); ++k) {
    EXPECT_NEAR(LineCentroid[2][k + 1], lines[k].centre + 0.4, 0.02) << k;
    EXPECT_EQ(LineWL[2][k + 1], mask[k].second);
  }
  // A constant shift in pixels changes the intercept of a straight line but not its slope.
  EXPECT_NEAR(LinSlope[2], 1.2, 0.01);
}

TEST_F(MaskApplication, ClearsTheDifferenceFitOfThatArcOnly) {
  WLFitDone[1] = WLFitDone[2] = kTrue;
  SetMask({{240, 5000}, {262, 5100}});
  ASSERT_TRUE(ApplyMask(1));
  EXPECT_EQ(WLFitDone[1], kFalse);
  EXPECT_EQ(WLFitDone[2], kTrue);
  EXPECT_EQ(port.Text("frmPlot_Arc1", "Label16"), "");
  // Checking the write as well as the text shows that the label was actively cleared, not just
  // empty from the start.
  EXPECT_TRUE(port.WasWritten("frmPlot_Arc1", "Label16"));
  EXPECT_TRUE(port.WasWritten("frmMain", "Label31"));
  EXPECT_FALSE(port.WasWritten("frmMain", "Label32"));
}

// Calls the two peak routines directly. They take no arc argument, so CurrentSlot, NAxis1 and Spec
// have to be set first.
TEST(MaskPeakStandIn, CentroidOfTheWorkedExamples) {
  ResetStore();
  CurrentSlot = 1;
  NAxis1[1] = 7;
  // Element 0 is padding so that indexes match pixels. The peak of 100 is at pixel 4, and its
  // right side falls more slowly (70 against 40), which pulls the centroid right of 4.
  const double skewed[] = {0, 0, 10, 40, 100, 70, 20, 0};
  for (int i = 1; i <= 7; ++i) Spec[1][i] = skewed[i];
  int16_t m = 0;
  ASSERT_TRUE(MaskPeakMax(4, m));
  EXPECT_EQ(m, 4);
  // MaskPeakCentroid works on the peak at MaxPix, so the maximum found must be stored there before
  // the call.
  MaxPix = m;
  ASSERT_TRUE(MaskPeakCentroid());
  EXPECT_NEAR(PeakCentroid[1][4], 4.2388888888888889, 1e-12);
  EXPECT_NEAR(PeakCentroidErr[1][4], 0.0388888888888889, 1e-12);
  // A spike of one pixel gives no midpoint: refused, nothing stored.
  for (int i = 1; i <= 7; ++i) Spec[1][i] = i == 4 ? 100 : 0;
  // Clears the centroid stored above, so that a 0 afterwards proves the refused call wrote
  // nothing.
  PeakCentroid[1][4] = 0;
  EXPECT_FALSE(MaskPeakCentroid());
  EXPECT_EQ(PeakCentroid[1][4], 0);
  // Nothing above 0: no peak, the pixel untouched.
  for (int i = 1; i <= 7; ++i) Spec[1][i] = 0;
  m = 3;
  EXPECT_FALSE(MaskPeakMax(4, m));
  EXPECT_EQ(m, 3);
}

// Needs no spectrum: PrepareWLDiff is tested here on line lists and fit coefficients set by hand.
class DifferencesFromLinearFit : public EngineTest {};

TEST_F(DifferencesFromLinearFit, ThreeLinesGiveThreeDifferencesTwoGiveTheMessage) {
  LinIntercept[2] = 4000;
  LinSlope[2] = 2;
  const double centroid[] = {0, 100, 200, 300};
  const double wl[] = {0, 4200.5, 4399, 4600.25};
  for (int k = 1; k <= 3; ++k) {
    LineCentroid[2][k] = centroid[k];
    LineWL[2][k] = wl[k];
    // 99 marks a difference not yet computed; it must survive the refusal with two lines.
    LineDiff[2][k] = 99;
  }
  NLines[2] = 2;
  EXPECT_FALSE(PrepareWLDiff(2));
  EXPECT_EQ(port.messages, std::vector<std::string>{kTooFewPeaksMessage});
  // The current slot changes to the arc asked for even when the call is refused.
  EXPECT_EQ(CurrentSlot, 2);
  EXPECT_EQ(LineDiff[2][1], 99);

  NLines[2] = 3;
  port.messages.clear();
  EXPECT_TRUE(PrepareWLDiff(2));
  EXPECT_TRUE(port.messages.empty());
  // Fitted minus tabulated.
  EXPECT_DOUBLE_EQ(LineDiff[2][1], -0.5);
  EXPECT_DOUBLE_EQ(LineDiff[2][2], 1);
  EXPECT_DOUBLE_EQ(LineDiff[2][3], -0.25);
  EXPECT_EQ(WLFitDone[2], kFalse);  // only the difference window's fit sets it
}

}  // namespace
