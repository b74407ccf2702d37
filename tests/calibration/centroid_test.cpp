// Peak location and the bisector centroid, on small fixtures whose answers are worked by hand.
#include "calibration/centroid.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "calibration/linefit.h"
#include "calibration/wldiff_fixture.h"
#include "calibration_test.h"
#include "core/format.h"
#include "core/sidefiles.h"
#include "core/store.h"
#include "support/tempdir.h"

using namespace tolmek;
using namespace tolmek::test;

namespace {

struct CentroidCase {
  const char* what;
  std::vector<double> v;  // pixels 1 .. n
  int m;
  CentroidStatus status;
  double centroid, error;
};

class Centroid : public CalibrationTest {};

TEST_F(Centroid, TableOfPeaks) {
  const CentroidCase cases[] = {
      // Threshold 15, run 3 .. 6, midpoints 4.3, 4.25 and 4.1666...
      {"asymmetric", {0, 10, 40, 100, 70, 20, 0}, 4, CentroidStatus::kOk, 4.2388888888888889, 0.0388888888888889},
      {"symmetric", {0, 10, 50, 100, 50, 10, 0}, 4, CentroidStatus::kOk, 4, 0},
      // The run reaches pixel 1; every crossing lies inside the spectrum.
      {"touching pixel 1", {20, 60, 100, 50, 10, 0}, 3, CentroidStatus::kOk, (2.875 + 2.9 + 2.875) / 3, -1},
      // Mirror image at pixel N.
      {"touching pixel N", {0, 10, 50, 100, 60, 20}, 4, CentroidStatus::kOk, 7 - (2.875 + 2.9 + 2.875) / 3, -1},
      // The peak at the last pixel: no level finds a crossing beyond it.
      {"maximum at pixel N", {0, 0, 20, 60, 100}, 5, CentroidStatus::kTooNarrow, 0, 0},
      {"maximum at pixel 1", {100, 60, 20, 0, 0}, 1, CentroidStatus::kTooNarrow, 0, 0},
      {"two-pixel peak", {0, 0, 100, 90, 0, 0}, 3, CentroidStatus::kTooNarrow, 0, 0},
      {"single spike", {0, 0, 100, 0, 0}, 3, CentroidStatus::kTooNarrow, 0, 0},
      // A flat top: the level of the equal neighbour crosses at the peak itself.
      {"flat top", {0, 20, 100, 100, 20, 0}, 3, CentroidStatus::kOk, 3.5, 0},
      {"flat top, too narrow", {0, 10, 100, 100, 10, 0}, 3, CentroidStatus::kTooNarrow, 0, 0},
      {"nothing above 0", {0, -5, -1, -5, 0}, 3, CentroidStatus::kNotPositive, 0, 0},
      // The highest pixel of a search window on the rising flank: level 10 of pixel 3 crosses the
      // far side at 11 by extrapolation, so its midpoint 7 lies beyond the run 2 .. 5.
      {"maximum on a rising flank", {0, 1, 10, 50, 100, 0}, 2, CentroidStatus::kOutsideRun, 0, 0},
      // A shoulder (41 beside 40.9) inside a search window, on the flank of a higher line: level
      // 60 crosses the far side at 24, beyond the run 3 .. 9.
      {"a shoulder of a higher line", {0, 0, 10, 40, 41, 40.9, 60, 200, 400, 0}, 5, CentroidStatus::kOutsideRun, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<double> v{0};
    v.insert(v.end(), c.v.begin(), c.v.end());
    double centroid = -7, error = -7;
    double mids[kMaxLines + 1] = {};
    int count = 0;
    const CentroidStatus got = CentroidSamples(v.data(), static_cast<int>(c.v.size()), c.m, centroid, error, mids, count);
    EXPECT_EQ(got, c.status);
    if (c.status != CentroidStatus::kOk) {
      EXPECT_EQ(centroid, -7);
      EXPECT_EQ(error, -7);
      continue;
    }
    EXPECT_TRUE(std::isfinite(centroid) && std::isfinite(error));
    EXPECT_GE(error, 0);
    if (c.centroid > 0) {
      EXPECT_NEAR(centroid, c.centroid, 1e-12);
    }
    if (c.error >= 0) {
      EXPECT_NEAR(error, c.error, 1e-12);
    }
  }
}

TEST_F(Centroid, FlatTopAndHandWorkedMidpoints) {
  // 0, 20, 100, 100, 20, 0 at m = 3: run 2 .. 5.
  std::vector<double> v{0, 0, 20, 100, 100, 20, 0};
  double c = 0, e = 0, mids[kMaxLines + 1];
  int n = 0;
  ASSERT_EQ(CentroidSamples(v.data(), 6, 3, c, e, mids, n), CentroidStatus::kOk);
  EXPECT_EQ(n, 3);
  // Level 20 (pixel 2) crosses at 5; level 100 (pixel 4, as high as the peak) at 3: midpoint 3.5;
  // level 20 (pixel 5) crosses at 2.
  EXPECT_DOUBLE_EQ(mids[1], 3.5);
  EXPECT_DOUBLE_EQ(mids[2], 3.5);
  EXPECT_DOUBLE_EQ(mids[3], 3.5);
  EXPECT_DOUBLE_EQ(c, 3.5);
  EXPECT_EQ(e, 0);  // a variance rounded below 0 is taken as 0
}

TEST_F(Centroid, SampledGaussiansAreRecovered) {
  for (double fwhm = 2; fwhm <= 6; fwhm += 0.5) {
    for (int k = 0; k <= 9; ++k) {
      const double centre = 40 + k / 10.0;
      std::vector<double> v(81);
      for (int i = 1; i <= 80; ++i) v[i] = Gauss(i, centre, fwhm, 1000);
      const int m = static_cast<int>(std::lround(centre));  // the highest sample
      double c = 0, e = 0, mids[kMaxLines + 1];
      int n = 0;
      ASSERT_EQ(CentroidSamples(v.data(), 80, m, c, e, mids, n), CentroidStatus::kOk) << fwhm << " " << centre;
      // At FWHM 2 only three samples lie above 15 %, and straight-line crossings on so steep a
      // profile leave up to 0.041 pixel of bias; from 2.5 pixels on the rule is within 0.03.
      EXPECT_NEAR(c, centre, fwhm < 2.5 ? 0.042 : 0.03) << "FWHM " << fwhm << " centre " << centre;
    }
  }
}

TEST_F(Centroid, TooWidePeakIsRefused) {
  std::vector<double> v(101, 0);
  // 52 pixels above 15 %: 51 midpoints, one more than the list holds.
  for (int i = 20; i <= 71; ++i) v[i] = 1000 - std::abs(i - 45);
  double c = 0, e = 0, mids[kMaxLines + 1];
  int n = 0;
  EXPECT_EQ(CentroidSamples(v.data(), 100, 45, c, e, mids, n), CentroidStatus::kTooWide);
  v[71] = 0;  // 51 pixels: exactly 50 midpoints
  EXPECT_EQ(CentroidSamples(v.data(), 100, 45, c, e, mids, n), CentroidStatus::kOk);
  EXPECT_EQ(n, 50);
}

TEST_F(Centroid, CentroidPeakStoresOrRefusesWithAMessage) {
  LoadArc(1, 7, [](int i) { return std::vector<double>{0, 0, 10, 40, 100, 70, 20, 0}[i]; });
  CurrentSlot = 1;
  MaxPix = 4;
  ASSERT_TRUE(CentroidPeak());
  EXPECT_NEAR(PeakCentroid[1][4], 4.2388888888888889, 1e-12);
  EXPECT_NEAR(PeakCentroidErr[1][4], 0.0388888888888889, 1e-12);
  EXPECT_NEAR(BisectorMid[1], 4.3, 1e-12);
  EXPECT_NEAR(BisectorMid[2], 4.25, 1e-12);
  EXPECT_NEAR(BisectorMid[3], 25.0 / 6, 1e-12);
  EXPECT_TRUE(port.messages.empty());

  // A two-pixel peak keeps whatever the pixel held and says why.
  Spec[1][3] = 0;
  Spec[1][5] = 0;
  Spec[1][6] = 0;
  PeakCentroid[1][4] = 0;
  EXPECT_FALSE(CentroidPeak());
  EXPECT_EQ(PeakCentroid[1][4], 0);
  EXPECT_EQ(port.messages, std::vector<std::string>{kPeakTooNarrowMessage});
}

TEST_F(Centroid, FindPeakMaxWindowAndTies) {
  LoadArc(1, 30, [](int i) { return i == 12 || i == 14 ? 50.0 : i == 29 ? 80.0 : 0.0; });
  CurrentSlot = 1;
  int16_t lo = 0, hi = 0, at = -1;
  double v = -1;
  ASSERT_TRUE(FindPeakMax(5, lo, hi, v, at));
  EXPECT_EQ(lo, 1);
  EXPECT_EQ(hi, 15);
  EXPECT_EQ(at, 12);  // of equal highest values the left one
  EXPECT_EQ(v, 50);
  ASSERT_TRUE(FindPeakMax(25, lo, hi, v, at));
  EXPECT_EQ(hi, 30);  // held to NAXIS1
  EXPECT_EQ(at, 29);
  // Nothing above 0: the outputs are not written, so no earlier maximum can be taken for one.
  for (int i = 1; i <= 30; ++i) Spec[1][i] = -3;
  at = 777;
  v = 1;
  EXPECT_FALSE(FindPeakMax(15, lo, hi, v, at));
  EXPECT_EQ(at, 777);
  EXPECT_EQ(v, 1);
}

// Mask lines whose search windows end on the rising flank of a line: their highest pixels are
// the windows' right edges (69 and 74, below the line at 80.3 of the test arc), and the far-side
// crossings extrapolated between two almost equal pixels would put the centroids at about 1.8e11
// and 1106. Such a peak is refused: on a click with its message, by a mask as a line not found.
TEST_F(Centroid, MidpointsOutsideTheRunRefuseThePeak) {
  FillArc(1, 1000, TestLines());
  CurrentSlot = 1;
  for (int m : {69, 74}) {
    SCOPED_TRACE(m);
    double c = -7, e = -7, mids[kMaxLines + 1];
    int count = 0;
    EXPECT_EQ(CentroidSamples(Spec[1], 1000, m, c, e, mids, count), CentroidStatus::kOutsideRun);
    EXPECT_EQ(c, -7);
    EXPECT_EQ(e, -7);
    port = RecordingPort();
    MaxPix = static_cast<int16_t>(m);
    EXPECT_FALSE(CentroidPeak());
    EXPECT_EQ(PeakCentroid[1][m], 0);
    EXPECT_EQ(port.messages, std::vector<std::string>{kPeakNotCentroidedMessage});
  }

  std::string good;
  for (const ArcLine& l : TestLines()) good += FormatFixed(l.centre, 8, 2) + " " + FormatFixed(TrueWavelength(l.centre), 10, 4) + "\r\n";
  struct Case {
    const char* what;
    std::string file;
    bool applied;
    int lines;
    std::string message;
  } cases[] = {
      // The text found by fuzzing, byte for byte: lines (59, 3) and (64, 5).
      {"the fuzzed mask", "Mask\n59\r3 64 5", false, 0, kMaskTooFewPeaksMessage},
      {"the fuzzed lines before the true ones", "Mask\r\n59 3\r\n64 5\r\n" + good, true, 8,
       MaskLinesFoundMessage(8, 10)},
  };
  TempDir dir(false);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ResetStore();
    FillArc(1, 1000, TestLines());
    port = RecordingPort();
    DataPath = dir.path();
    MaskFileName = "fuzz.msk";
    WriteFile(dir.File(MaskFileName), c.file);
    ASSERT_TRUE(ReadMask());
    LinSlope[1] = 22;
    port = RecordingPort();
    EXPECT_EQ(ApplyMask(1), c.applied);
    EXPECT_EQ(port.messages, std::vector<std::string>{c.message});
    EXPECT_EQ(PeakCentroid[1][69], 0);
    EXPECT_EQ(PeakCentroid[1][74], 0);
    if (!c.applied) {
      EXPECT_EQ(LinSlope[1], 22);
      continue;
    }
    ASSERT_EQ(NLines[1], c.lines);
    for (int k = 1; k <= c.lines; ++k) EXPECT_NEAR(LineCentroid[1][k], TestLines()[static_cast<size_t>(k - 1)].centre, 0.02) << k;
    EXPECT_NEAR(LinSlope[1], 1.2, 0.01);
  }
}

}  // namespace
