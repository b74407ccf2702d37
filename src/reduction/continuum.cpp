/*
 * Takes sample points from the crunched spectrum in slot 3, fits a polynomial through them and
 * divides the spectrum by the curve, keeping a copy for undo. The samples, coefficients and flags
 * are shared variables, so each step works on what the one before it left there: sampling,
 * FitContinuumSamples, NormalizeSpectrum, RevertSpectrum. CrunchCount is stored with the fit and
 * with the copy, which is how both are found stale after a new crunch. The screen mappings rely on
 * the box and ranges that SetContinuumAxes sets.
 */
#include "reduction/continuum.h"

#include <algorithm>
#include <cmath>

#include "core/frame_extent.h"
#include "core/lsq.h"
#include "core/plotframe.h"
#include "core/port.h"
#include "base/convert.h"
#include "reduction/crunch.h"

namespace tolmek {

namespace {

// Entry m points at the coefficient of x to the power m, so loops can reach the separately named
// variables by index.
double* const kCoef2[] = {&ContCoef2_0, &ContCoef2_1, &ContCoef2_2};
double* const kCoef3[] = {&ContCoef3_0, &ContCoef3_1, &ContCoef3_2, &ContCoef3_3};
double* const kCoef4[] = {&ContCoef4_0, &ContCoef4_1, &ContCoef4_2, &ContCoef4_3, &ContCoef4_4};
double* const kCoef5[] = {&ContCoef5_0, &ContCoef5_1, &ContCoef5_2, &ContCoef5_3, &ContCoef5_4, &ContCoef5_5};

// Gives power + 1 pointers for a power from 2 to 5 and null for the rest; ResetContinuum and
// FitContinuumSamples use the result unchecked because they only ask for powers in that range.
double* const* Coefficients(int power) {
  switch (power) {
    case 2: return kCoef2;
    case 3: return kCoef3;
    case 4: return kCoef4;
    case 5: return kCoef5;
    default: return nullptr;
  }
}

// A divisor that is not a positive finite number is taken as 1, so that a spectrum of one pixel,
// or a plot without a range, still maps onto the box.
double Divisor(double d) { return d > 0 && std::isfinite(d) ? d : 1.0; }

// Works from the highest coefficient down: with a = {1, 2, 3}, power 2 and x = 2, v goes 3, 8, 17.
double Horner(const double* a, int power, double x) {
  double v = a[power];
  for (int m = power - 1; m >= 0; --m) v = v * x + a[m];
  return v;
}

}  // namespace

std::string TooFewPointsMessage(int power) {
  return "Hey, for a fit of power " + TrimmedTextForm(power) + " you need " + TrimmedTextForm(power + 1) +
         " points (and preferably more).  Please try again.";
}

void ResetContinuum() {
  ContPower = 0;
  ContInterval = 0;
  std::fill(std::begin(ContSampleX), std::end(ContSampleX), 0.0);
  std::fill(std::begin(ContSampleY), std::end(ContSampleY), 0.0);
  ContSampleCount = 0;
  for (int p = 2; p <= 5; ++p)
    for (int m = 0; m <= p; ++m) *Coefficients(p)[m] = 0;
  ContFitPeak = 0;
  ContFitted = kFalse;
  ContFittedPower = 0;
  ContPointRadius = 0;
  ContFitCrunch = 0;
  ContBackupValid = kFalse;
  ContBackupCrunch = 0;
  ContBackupPixels = 0;
}

int ContinuumN0() { return SlotPixels(0); }
int ContinuumN3() { return SlotPixels(3); }

void SetContinuumAxes() {
  const double n0 = NAxis1[0];
  ContXMin = 0;
  ContXMax = n0;
  ContXSpan = n0;
  // Written as !(n0 > 0) so that a NaN, which fails the comparison, is caught along with 0 and
  // negative values.
  if (!(n0 > 0) || !std::isfinite(n0)) ContXMax = ContXSpan = 1;
  ContYMin = 0;
  double top = -99999;
  const int n = ContinuumN0();
  for (int i = 1; i <= n; ++i)
    if (Spec[3][i] > top) top = Spec[3][i];
  ContYMax = AxisHighLimit(top);
  if (!(ContYMax > 0) || !std::isfinite(ContYMax)) ContYMax = 1;
  ContYRange = ContYMax - 0;
  ComputePlotBox(ContinuumRecord(), ContFormWidth, ContFormHeight, kContinuumFrame);
}

double ContinuumXToScreen(double x) {
  return ContLeft + (x - ContXMin) / Divisor(NAxis1[0] - 1) * (ContRight - ContLeft);
}

double ContinuumYToScreen(double y) { return ContBottom - y / Divisor(ContYMax) * (ContBottom - ContTop); }

double ContinuumPointX(int k) { return ContLeft + (ContSampleX[k] - 1) / Divisor(NAxis1[3]) * ContWidth; }

double ContinuumPointY(int k) { return ContBottom - (ContSampleY[k] - 0) / Divisor(ContYRange) * ContHeight; }

int16_t ContinuumPressColumn(double x) {
  float fraction = static_cast<float>((x - ContLeft) / Divisor(ContWidth));
  return CInt(fraction * NAxis1[3]);
}

double ContinuumColumnReadout(double x) {
  return 1 + (x - ContLeft) / Divisor(ContRight - ContLeft) * (NAxis1[0] - 1);
}

double ContinuumIntensityReadout(double y) {
  return (ContBottom - y) / Divisor(ContBottom - ContTop) * ContYMax;
}

bool SampleContinuumAuto(const std::string& intervalText) {
  const int16_t interval = CInt(Val(intervalText));
  if (interval < 1) {
    ui().Message(kBadIntervalMessage);
    return false;
  }
  ContInterval = interval;
  ContSampleCount = 0;
  ContYMax = AxisHighLimit(SpecPeak[3]);
  if (!(ContYMax > 0) || !std::isfinite(ContYMax)) ContYMax = 1;
  const int n = ContinuumN0();
  // With 10 pixels and an interval of 4 the intervals start at 1, 5 and 9, the last holding only
  // two pixels. At interval 1 the cap ends the sampling at pixel 2000 of a longer spectrum.
  for (int i = 1; i <= n && ContSampleCount < kMaxContSamples; i += interval) {
    const int k = ++ContSampleCount;
    // An interval with nothing above 0 keeps the value 0 at its first pixel.
    double value = 0;
    int pixel = i;
    for (int j = 0; j < interval && i + j <= n; ++j) {
      if (Spec[3][i + j] > value) {
        value = Spec[3][i + j];
        pixel = i + j;
      }
    }
    ContSampleX[k] = pixel;
    ContSampleY[k] = value;
  }
  return true;
}

int AddContinuumPoint(int column) {
  const int n3 = ContinuumN3();
  if (ContSampleCount >= kMaxContSamples || n3 < 1) return 0;
  // Clipped at both ends: a press at column 3 searches pixels 1 to 8 when slot 3 has that many.
  const int lo = std::max(1, column - 5);
  const int hi = std::min(column + 5, n3);
  // A window with nothing above 0 keeps the value 0 at its first pixel.
  double value = 0;
  int pixel = lo;
  for (int j = lo; j <= hi; ++j) {
    if (Spec[3][j] > value) {
      value = Spec[3][j];
      pixel = j;
    }
  }
  const int k = ++ContSampleCount;
  ContSampleX[k] = pixel;
  ContSampleY[k] = value;
  return k;
}

// Goes by index, not by distance: with points at 100 and 105 stored in that order, column 105
// finds the first.
int FindContinuumPoint(int column) {
  for (int k = 1; k <= ContSampleCount; ++k)
    if (std::fabs(ContSampleX[k] - column) < 10) return k;
  return 0;
}

void RemoveContinuumPoint(int k) {
  if (k < 1 || k > ContSampleCount) return;
  for (int i = k; i < ContSampleCount; ++i) {
    ContSampleX[i] = ContSampleX[i + 1];
    ContSampleY[i] = ContSampleY[i + 1];
  }
  --ContSampleCount;
}

double ContinuumPolynomial(int power, double x) {
  double* const* c = Coefficients(power);
  if (!c) return 0;
  double a[6];
  for (int m = 0; m <= power; ++m) a[m] = *c[m];
  return Horner(a, power, x);
}

bool ContinuumNeedsMorePoints() { return ContManual && ContSampleCount < ContPower + 1; }

bool FitContinuumSamples() {
  const int power = ContPower;
  const int count = ContSampleCount;
  // The solution stays in this local array until the whole curve has been checked, so a refusal
  // leaves the stored fit untouched.
  double a[6] = {};
  bool ok = false;
  if (count >= power + 1) {
    switch (power) {
      case 2: ok = FitPoly2(ContSampleX, ContSampleY, 1, count, a[0], a[1], a[2]); break;
      case 3: ok = FitPoly3(ContSampleX, ContSampleY, count, a); break;
      case 4: ok = FitPoly4(ContSampleX, ContSampleY, count, a); break;
      case 5: ok = FitPoly5(ContSampleX, ContSampleY, count, a); break;
      default: break;
    }
  }
  // The curve must be drawable and usable for the division at every pixel.
  const int n = ContinuumN0();
  double peak = ok ? Horner(a, power, 1) : 0;
  ok = ok && std::isfinite(peak);
  for (int p = 2; ok && p <= n; ++p) {
    double f = Horner(a, power, p);
    if (!std::isfinite(f)) ok = false;
    if (f > peak) peak = f;
  }
  if (!ok) {
    ui().Message(TooFewPointsMessage(power));
    return false;
  }
  for (int m = 0; m <= power; ++m) *Coefficients(power)[m] = a[m];
  ContFittedPower = static_cast<int16_t>(power);
  ContFitPeak = peak;
  ContFitted = kTrue;
  ContFitCrunch = CrunchCount;
  return true;
}

bool ContinuumFitted() {
  // The flag is brought up to date only when asked, so test through this function rather than
  // reading ContFitted.
  if (ContFitted && ContFitCrunch != CrunchCount) ContFitted = kFalse;
  return ContFitted != kFalse;
}

bool NormalizeSpectrum() {
  const int n = ContinuumN0();
  static double divided[kMaxPixels + 1];
  for (int p = 1; p <= n; ++p) {
    double f = ContinuumFit(p);
    // Scaling by the peak keeps the size of the values: 50 over a fit of 100 with a peak of 200
    // becomes 100. A fit of 0 gives no usable quotient, but the test below turns it away before
    // the value is stored.
    double v = Spec[3][p] * ContFitPeak / f;
    if (!(f > 0) || !std::isfinite(v)) {
      ui().Message(kContinuumNotPositive);
      return false;
    }
    divided[p] = v;
  }
  // Runs only after every pixel has passed. A second division overwrites the copy with the already
  // divided values, so the undo goes back one division, not to the crunched spectrum.
  for (int p = 1; p <= n; ++p) {
    SpecBackup[3][p] = Spec[3][p];
    Spec[3][p] = divided[p];
  }
  ContBackupValid = kTrue;
  ContBackupCrunch = CrunchCount;
  ContBackupPixels = static_cast<int16_t>(n);
  return true;
}

bool RevertSpectrum() {
  if (!ContBackupValid || ContBackupCrunch != CrunchCount) return false;
  for (int p = 1; p <= ContBackupPixels; ++p) Spec[3][p] = SpecBackup[3][p];
  return true;
}

}  // namespace tolmek
