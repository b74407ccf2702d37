#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "calibration/dispersion.h"
#include "core/store.h"
#include "dispersion_fixture.h"

using namespace tolmek;
using namespace tolmek::test;

namespace {

constexpr int kN = 8;
constexpr double kScale = 0.5;  // Angstroms per pixel of arc 1
const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

class CorrectDispersionTest : public DispersionTest {
 protected:
  void SetUp() override {
    DispersionTest::SetUp();
    SlotFileName[4] = "obj.fts";
    NAxis1[4] = kN;
    for (int j = 1; j <= kN; ++j) Spec[4][j] = 10.0 * j;
    Spec[4][kN + 1] = 999;  // beyond the spectrum
    HeaderCardCount[4] = 3;
    HeaderCard[4][1] = "SIMPLE  =                    T";
    HeaderCard[4][2] = "NAXIS1  =                    8";
    HeaderCard[4][3] = "OBJECT  = 'HD 12345'";
    NArcFiles = 1;
    SetArc(1, 6000, kScale);
  }
  // A constant shift of s pixels by arc `arc` (D = s times the mean scale).
  static void Shift(int arc, double s) { SetDifference(arc, 2, {s * kScale, 0, 0}); }

  static std::vector<double> Output() { return std::vector<double>(Spec[4] + 1, Spec[4] + kN + 1); }
  static std::vector<double> Input() {
    std::vector<double> v;
    for (int j = 1; j <= kN; ++j) v.push_back(10.0 * j);
    return v;
  }
};

TEST_F(CorrectDispersionTest, ShiftsAndEnds) {
  struct Case {
    const char* what;
    std::function<void()> setup;
    std::vector<double> want;
  } cases[] = {
      {"coefficients all 0", [] { SetDifference(1, 4, {0, 0, 0, 0, 0}); }, Input()},
      {"a power chosen but never fitted is not used",
       [] {
         SetDifference(1, 4, {1, 1, 1, 1, 1});
         WLDiffFitPower[1] = 0;
       },
       Input()},
      // f = 0: the whole flux into one pixel; the uncovered high end keeps its input.
      {"whole-pixel shift +2", [] { Shift(1, 2); }, {30, 40, 50, 60, 70, 60, 70, 80}},
      {"whole-pixel shift -2", [] { Shift(1, -2); }, {10, 20, 30, 20, 30, 40, 50, 60}},
      // 0.3 of B(p+2) and 0.7 of B(p+3); pixels N-2 to N restored, the low end not.
      {"+2.7 at both ends", [] { Shift(1, 2.7); }, {37, 47, 57, 67, 77, 60, 70, 80}},
      // Pixels 1 to 3 restored (1 and 2 got no flux, 3 only part); the high end not.
      {"-2.7 at both ends", [] { Shift(1, -2.7); }, {10, 20, 30, 13, 23, 33, 43, 53}},
      // s(j) = 0.4 (j - 1): 0 at pixel 1 (no end restored there), 2.8 at N (6 to 8 restored).
      {"a shift rising along the spectrum", [] { SetDifference(1, 2, {-0.4 * kScale, 0.4 * kScale, 0}); },
       {18, 44, 68, 108, 106, 60, 70, 80}},
      // Flux by the mean shift 1.35, ends by that shift too (arc 1 alone would restore 6 to 8).
      {"two arcs",
       [] {
         NArcFiles = 2;
         SetArc(2, 6001, kScale);
         Shift(1, 2);
         Shift(2, 0.7);
       },
       {23.5, 33.5, 43.5, 53.5, 63.5, 73.5, 70, 80}},
      // The whole length: every pixel's flux leaves the spectrum, every pixel is restored.
      {"+N", [] { Shift(1, kN); }, Input()},
      {"-N", [] { Shift(1, -kN); }, Input()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Fresh();
    c.setup();
    ASSERT_TRUE(CorrectDispersion());
    EXPECT_TRUE(port.messages.empty());
    const std::vector<double> got = Output();
    for (int p = 0; p < kN; ++p) EXPECT_NEAR(got[static_cast<size_t>(p)], c.want[static_cast<size_t>(p)], 1e-9) << "pixel " << p + 1;
    for (int j = 1; j <= kN; ++j) EXPECT_EQ(SpecBackup[4][j], 10.0 * j);
    EXPECT_EQ(Spec[4][kN + 1], 999);
    EXPECT_EQ(SpecBackup[4][kN + 1], 0);
  }
}

TEST_F(CorrectDispersionTest, CardsScaleAndMainWindow) {
  SetArc(1, 6562.3, 0.4567);
  ASSERT_TRUE(CorrectDispersion());
  EXPECT_DOUBLE_EQ(CalCd11, 0.4567);
  EXPECT_DOUBLE_EQ(CalCrval1, 6562.3 + 0.4567);
  ASSERT_EQ(HeaderCardCount[4], 8);
  EXPECT_EQ(HeaderCard[4][3], "OBJECT  = 'HD 12345'");
  EXPECT_EQ(HeaderCard[4][4], Crval1CardText(6562.3 + 0.4567));
  EXPECT_EQ(HeaderCard[4][5], "CD1_1   =             .4567000 / Wavelength scale in Angstroms / pixel");
  EXPECT_EQ(HeaderCard[4][6], "CRPIX1  =                  1.0 / Reference pixel: the pixel of CRVAL1");
  EXPECT_EQ(HeaderCard[4][7], "CTYPE1  = 'LINEAR  '           / Linear wavelength axis");
  EXPECT_EQ(HeaderCard[4][8], "HISTORY  Tolmek corrected the dispersion to linear.");
  EXPECT_EQ(Crval1Card[4], 0);
  EXPECT_EQ(Cd11Card[4], 0);
  EXPECT_EQ(port.Text("frmMain", "Label35"), "DONE!");
  EXPECT_EQ(port.Enabled("frmMain", "Command15"), 1);
  EXPECT_EQ(port.Enabled("frmMain", "Command10"), 0);

  const std::string crval = Crval1CardText(6562.8);
  EXPECT_EQ(crval, "CRVAL1  =" + std::string(13, ' ') + "6562.800 / Wavelength of first pixel in Angstroms");
  EXPECT_EQ(crval.size(), 71u);
  EXPECT_EQ(Cd11CardText(-1.25), "CD1_1   =           -1.2500000 / Wavelength scale in Angstroms / pixel");

  // The mean of two arcs; a CRPIX1 card the header holds is rewritten, not repeated.
  Fresh();
  NArcFiles = 2;
  SetArc(1, 6000, 0.5);
  SetArc(2, 6002, 0.6);
  HeaderCard[4][2] = "CRPIX1  =                  0.5 / old";
  ASSERT_TRUE(CorrectDispersion());
  EXPECT_DOUBLE_EQ(CalCd11, 0.55);
  EXPECT_DOUBLE_EQ(CalCrval1, 6001.55);
  ASSERT_EQ(HeaderCardCount[4], 7);
  EXPECT_EQ(HeaderCard[4][2], Crpix1CardText());
  EXPECT_EQ(HeaderCard[4][4], Crval1CardText(6001.55));
  EXPECT_EQ(HeaderCard[4][5], Cd11CardText(0.55));
  EXPECT_EQ(HeaderCard[4][6], Ctype1CardText());
  EXPECT_EQ(HeaderCard[4][7], kDispersionHistory);

  // 196 cards leave room for the four, though not for CTYPE1.
  Fresh();
  HeaderCardCount[4] = 196;
  ASSERT_TRUE(CorrectDispersion());
  EXPECT_EQ(HeaderCardCount[4], 200);
  EXPECT_EQ(HeaderCard[4][200], kDispersionHistory);
}

TEST_F(CorrectDispersionTest, RefusalsChangeNothing) {
  struct Case {
    const char* what;
    std::function<void()> setup;
    std::string message;
  } cases[] = {
      {"CRVAL1 present", [] { Crval1Card[4] = 2; }, kAlreadyCorrected},
      {"CD1_1 present", [] { Cd11Card[4] = 3; }, kAlreadyCorrected},
      {"197 cards", [] { HeaderCardCount[4] = 197; }, kDispersionHeaderFull},
      {"two arcs, arc 2 not fitted",
       [] {
         NArcFiles = 2;
         SetArc(2, 6000, kScale);
         WLFitDone[2] = kFalse;
       },
       kOnlyOneArcFitted},
      {"two arcs, arc 1 not fitted",
       [] {
         NArcFiles = 2;
         SetArc(2, 6000, kScale);
         WLFitDone[1] = kFalse;
       },
       kOnlyOneArcFitted},
      {"one line", [] { NLines[1] = 1; }, NoLinearFitMessage(1)},
      {"slope 0", [] { LinSlope[1] = 0; }, NoLinearFitMessage(1)},
      {"slope NaN", [] { LinSlope[1] = kNaN; }, NoLinearFitMessage(1)},
      {"slope infinite", [] { LinSlope[1] = -kInf; }, NoLinearFitMessage(1)},
      {"intercept NaN", [] { LinIntercept[1] = kNaN; }, NoLinearFitMessage(1)},
      {"two arcs, arc 2 without lines",
       [] {
         NArcFiles = 2;
         SetArc(2, 6000, kScale, 0);
       },
       NoLinearFitMessage(2)},
      {"two arcs whose mean scale is 0",
       [] {
         NArcFiles = 2;
         SetArc(2, 6000, -kScale);
       },
       BadShiftMessage(1)},
      {"shift beyond the length", [] { Shift(1, kN + 0.5); }, BadShiftMessage(1)},
      // s(j) = j^2 / 7: 7 at pixel 7, 9.1 at pixel 8; the earlier pixels must not have been kept.
      {"shift beyond the length at pixel N only", [] { SetDifference(1, 2, {0, 0, kScale / 7}); }, BadShiftMessage(8)},
      {"shift not finite", [] { SetDifference(1, 3, {0, 0, 0, kInf}); }, BadShiftMessage(1)},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.what);
    Fresh();
    for (int j = 1; j <= kN; ++j) SpecBackup[4][j] = -1;
    c.setup();
    const int count = HeaderCardCount[4];
    EXPECT_FALSE(CorrectDispersion());
    EXPECT_EQ(port.messages, std::vector<std::string>{c.message});
    EXPECT_EQ(Output(), Input());
    for (int j = 1; j <= kN; ++j) EXPECT_EQ(SpecBackup[4][j], -1);
    EXPECT_EQ(HeaderCardCount[4], count);
    EXPECT_EQ(HeaderCard[4][count + 1], "");
    EXPECT_EQ(CalCd11, 0);
    EXPECT_EQ(CalCrval1, 0);
    EXPECT_EQ(port.events.size(), 1u);  // the message alone
    EXPECT_FALSE(port.WasWritten("frmMain", "Label35"));
  }
  // WLFitDone is not needed with one arc.
  Fresh();
  WLFitDone[1] = kFalse;
  EXPECT_TRUE(CorrectDispersion());
}

// A scale that overflowed its mean, or whose value text the formatter cannot make a number of,
// is refused before anything changes; a value in the exponent form that does read back is kept.
TEST_F(CorrectDispersionTest, ScaleCardsMustBeNumbersThatReadBack) {
  struct Case {
    const char* what;
    double intercept1, slope1, intercept2, slope2;  // slope2 0: one arc
    std::string message;  // empty: accepted
    const char* crval1;   // the value texts of an accepted correction
    const char* cd11;
  } cases[] = {
      {"two finite slopes whose mean overflows", 6000, 1.5e308, 6000, 1.5e308, BadScaleMessage("CD1_1"), "", ""},
      {"two finite intercepts whose mean overflows", 1.5e308, 0.5, 1.5e308, 0.5, BadScaleMessage("CRVAL1"), "", ""},
      {"a slope whose decimals follow its exponent", 6000, 1.5e15, 0, 0, BadScaleMessage("CD1_1"), "", ""},  // 1.5E+1500
      {"a first pixel whose decimals follow its exponent", 0, 5e-5, 0, 0, BadScaleMessage("CRVAL1"), "", ""},  // 5E-05.000
      {"a small slope in the exponent form", 6000, 5e-5, 0, 0, "", "6000", ".50000D-04"},
      {"a large first pixel in the exponent form", 1.5e15, 0.5, 0, 0, "", "1.5E+15", ".5000000"},
      // 1234568.3915 rounds to 1234568.392, which is cut to ten characters, not rounded again.
      {"a first pixel cut to its field", 1234567.8915, 0.5, 0, 0, "", "1234568.3", ".5000000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Fresh();
    for (int j = 1; j <= kN; ++j) SpecBackup[4][j] = -1;
    SetArc(1, c.intercept1, c.slope1);
    if (c.slope2 != 0) {
      NArcFiles = 2;
      SetArc(2, c.intercept2, c.slope2);
    }
    if (!c.message.empty()) {
      EXPECT_FALSE(CorrectDispersion());
      EXPECT_EQ(port.messages, std::vector<std::string>{c.message});
      EXPECT_EQ(port.events.size(), 1u);  // the message alone
      EXPECT_EQ(Output(), Input());
      for (int j = 1; j <= kN; ++j) EXPECT_EQ(SpecBackup[4][j], -1);
      EXPECT_EQ(HeaderCardCount[4], 3);
      EXPECT_EQ(CalCd11, 0);
      EXPECT_EQ(CalCrval1, 0);
      continue;
    }
    ASSERT_TRUE(CorrectDispersion());
    EXPECT_TRUE(port.messages.empty());
    EXPECT_EQ(HeaderCard[4][4], "CRVAL1  =" + std::string(21 - std::strlen(c.crval1), ' ') + c.crval1 +
                                    " / Wavelength of first pixel in Angstroms");
    EXPECT_EQ(HeaderCard[4][5], "CD1_1   =" + std::string(21 - std::strlen(c.cd11), ' ') + c.cd11 +
                                    " / Wavelength scale in Angstroms / pixel");
  }
}

}  // namespace
