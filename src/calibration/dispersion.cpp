#include "calibration/dispersion.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "base/convert.h"
#include "calibration/wldiff.h"
#include "core/fits_cards.h"
#include "core/format.h"
#include "core/port.h"
#include "core/store.h"

namespace tolmek {

namespace {

// The correction appends CRVAL1, CD1_1, CRPIX1 and HISTORY; CTYPE1 too where there is room.
constexpr int kCardsNeeded = 4;

// The corrected spectrum, committed to slot 4 only when every shift was usable.
double corrected[kMaxPixels + 1];

bool HasLinearFit(int arc) {
  return NLines[arc] >= 2 && LinSlope[arc] != 0 && std::isfinite(LinSlope[arc]) && std::isfinite(LinIntercept[arc]);
}

// The card that already names the keyword (the first one), or 0.
int CardOf(const char* keyword) {
  for (int k = 1; k <= HeaderCardCount[4] && k <= kMaxCards; ++k)
    if (fits::CardKeyword(HeaderCard[4][k]) == keyword) return k;
  return 0;
}

// The value texts of the two scale cards.
std::string Crval1Text(double crval1) { return std::string(fits::TrimBlanks(FormatFixed(crval1, 10, 3))); }
std::string Cd11Text(double cd11) { return std::string(fits::TrimBlanks(FormatFixed(cd11, 11, 7))); }

// Rewrites the keyword's card where the header has one, else appends it.
void PutCard(const char* keyword, const std::string& text) {
  if (int k = CardOf(keyword))
    HeaderCard[4][k] = text;
  else
    HeaderCard[4][++HeaderCardCount[4]] = text;
}

}  // namespace

std::string NoLinearFitMessage(int arc) {
  const std::string n = TrimmedTextForm(arc);
  return "Hey, arc " + n + " has no linear dispersion fit.  Please calibrate arc " + n + " first.";
}

std::string BadShiftMessage(int pixel) {
  return "Sorry, the wavelength-difference fit shifts pixel " + TrimmedTextForm(pixel) +
         " by no finite amount or by more than the length of the spectrum.  Check the fit of the arc.  "
         "Nothing was done.";
}

std::string BadScaleMessage(const char* keyword) {
  return std::string("Sorry, the ") + keyword +
         " value of the linear dispersion fit cannot be written in the header as a number.  Check the fit of "
         "the arc.  Nothing was done.";
}

std::string Crval1CardText(double crval1) {
  return fits::ValueCardText("CRVAL1", Crval1Text(crval1), " / Wavelength of first pixel in Angstroms");
}

std::string Cd11CardText(double cd11) {
  return fits::ValueCardText("CD1_1", Cd11Text(cd11), " / Wavelength scale in Angstroms / pixel");
}

std::string Crpix1CardText() { return fits::ValueCardText("CRPIX1", "1.0", " / Reference pixel: the pixel of CRVAL1"); }

std::string Ctype1CardText() { return "CTYPE1  = 'LINEAR  '           / Linear wavelength axis"; }

double DifferencePolynomial(int arc, double x) { return WLDiffPolynomial(arc, WLDiffFitPower[arc], x); }

bool CorrectDispersion() {
  if (Crval1Card[4] != 0 || Cd11Card[4] != 0) {
    ui().Message(kAlreadyCorrected);
    return false;
  }
  if (HeaderCardCount[4] > kMaxCards - kCardsNeeded) {
    ui().Message(kDispersionHeaderFull);
    return false;
  }
  const bool two = NArcFiles == 2;
  if (two && (WLFitDone[1] == kFalse || WLFitDone[2] == kFalse)) {
    ui().Message(kOnlyOneArcFitted);
    return false;
  }
  for (int arc = 1; arc <= (two ? 2 : 1); ++arc) {
    if (!HasLinearFit(arc)) {
      ui().Message(NoLinearFitMessage(arc));
      return false;
    }
  }
  const double cd11 = two ? (LinSlope[1] + LinSlope[2]) / 2 : LinSlope[1];
  const double crval1 = (two ? (LinIntercept[1] + LinIntercept[2]) / 2 : LinIntercept[1]) + 1 * cd11;
  // Finite fits can still overflow their mean, and a value the formatter cannot put in a field
  // comes out as text that is no number (or another one): a file saved so would have no scale.
  if (!std::isfinite(cd11) || !fits::ReadsBackAs(Cd11Text(cd11), cd11)) {
    ui().Message(BadScaleMessage("CD1_1"));
    return false;
  }
  if (!std::isfinite(crval1) || !fits::ReadsBackAs(Crval1Text(crval1), crval1)) {
    ui().Message(BadScaleMessage("CRVAL1"));
    return false;
  }

  const int n = std::clamp<int>(CInt(NAxis1[4]), 0, kMaxPixels);
  const double* in = Spec[4];
  std::fill(corrected, corrected + n + 1, 0.0);
  double first = 0, last = 0;  // the shifts applied at pixels 1 and N
  for (int j = 1; j <= n; ++j) {
    const double x = j;
    const double s = two ? (DifferencePolynomial(1, x) + DifferencePolynomial(2, x)) / (2 * cd11)
                         : DifferencePolynomial(1, x) / cd11;
    if (!std::isfinite(s) || std::fabs(s) > n) {
      ui().Message(BadShiftMessage(j));
      return false;
    }
    if (j == 1) first = s;
    if (j == n) last = s;
    // |s| <= N <= 3000: m always fits its 16-bit type.
    const int16_t m = static_cast<int16_t>(Fix(std::fabs(s)));
    const double f = std::fabs(s) - m;
    if (s > 0) {  // the flux moves towards lower pixel numbers
      if (j - m - 1 >= 1) corrected[j - m - 1] += f * in[j];
      if (j - m >= 1) corrected[j - m] += (1 - f) * in[j];
    } else {  // towards higher ones
      if (j + m <= n) corrected[j + m] += (1 - f) * in[j];
      if (j + m + 1 <= n) corrected[j + m + 1] += f * in[j];
    }
  }
  // Only an end that the moved flux left uncovered takes its input back.
  if (n >= 1 && first < 0) {
    const int hi = std::min<int>(static_cast<int>(Fix(-first)) + 1, n);
    for (int p = 1; p <= hi; ++p) corrected[p] = in[p];
  }
  if (n >= 1 && last > 0) {
    const int lo = std::max<int>(n - static_cast<int>(Fix(last)), 1);
    for (int p = lo; p <= n; ++p) corrected[p] = in[p];
  }

  CalCd11 = cd11;
  CalCrval1 = crval1;
  for (int p = 1; p <= n; ++p) {
    SpecBackup[4][p] = Spec[4][p];
    Spec[4][p] = corrected[p];
  }
  ui().SetText("frmMain", "Label35", "DONE!");
  ui().SetEnabled("frmMain", "Command15", true);
  ui().SetEnabled("frmMain", "Command10", false);

  HeaderCard[4][++HeaderCardCount[4]] = Crval1CardText(CalCrval1);
  HeaderCard[4][++HeaderCardCount[4]] = Cd11CardText(CalCd11);
  PutCard("CRPIX1", Crpix1CardText());
  // Readers that check WCS headers want the axis typed; a header too full for it is still valid.
  if (CardOf("CTYPE1") || HeaderCardCount[4] < kMaxCards - 1) PutCard("CTYPE1", Ctype1CardText());
  HeaderCard[4][++HeaderCardCount[4]] = kDispersionHistory;
  return true;
}

}  // namespace tolmek
