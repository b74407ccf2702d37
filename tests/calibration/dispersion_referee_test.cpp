// numpy and astropy as the referees of the dispersion correction: an object spectrum on a known
// non-linear dispersion (a cubic in pixel, several Angstroms from linear at the ends) with
// absorption lines at known wavelengths, the arcs' linear fits and difference polynomials that
// describe it, and the flux-sharing shift computed again in numpy. The calibrated file is then
// read back with astropy's WCS and checked by fitsverify.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "calibration/dispersion.h"
#include "core/fits.h"
#include "core/store.h"
#include "dispersion_fixture.h"
#include "support/fits_fixture.h"
#include "support/referee.h"
#include "support/tempdir.h"

using namespace tolmek;
using namespace tolmek::test;

namespace {

constexpr int kN = 2000;

// Writes object.fits (16-bit integers), params.f8 (per arc: intercept, slope, the four
// coefficients of its cubic difference) and the corrected spectra by one arc and by two.
const char* kMake = R"(
import sys, numpy as np
from numpy.polynomial import Polynomial as P
from astropy.io import fits
folder, n = sys.argv[1], int(sys.argv[2])
u = P([-(n + 1) / 2 / 1000, 1 / 1000])
true = 5000 + 0.5 * P([-1, 1]) + u ** 2 + 12 * u ** 3   # wavelength of pixel p
lines = [5100.0, 5250.5, 5400.25, 5555.0, 5700.7, 5850.0, 5950.3]
p = np.arange(1, n + 1, dtype=float)
lam = true(p)
flux = 10000 * (1 + 0.2 * np.sin(p / 300))
for w in lines:
    flux *= 1 - 0.6 * np.exp(-0.5 * ((lam - w) / 1.2) ** 2)
h = fits.Header()
h['OBJECT'] = 'HD 140283'
h['EXPTIME'] = 1200.0
fits.PrimaryHDU(np.round(flux).astype('>i2'), header=h).writeto(folder + '/object.fits', overwrite=True)
params = []
arc_pixels = np.linspace(30, n - 30, 25)
for flex in (0.0, 0.4):  # arc 2 is arc 1 moved by 0.4 pixel
    wl = true(arc_pixels + flex)
    slope, intercept = np.polyfit(arc_pixels, wl, 1)
    d = P([intercept, slope]) - true(P([flex, 1]))   # linear fit minus table wavelength
    params += [intercept, slope] + list(np.pad(d.coef, (0, 4 - len(d.coef))))
params = np.array(params)
params.astype('<f8').tofile(folder + '/params.f8')

b = fits.getdata(folder + '/object.fits').astype(np.float64)
def D(arc, x):
    c = params[6 * arc + 2: 6 * arc + 6]
    return sum(c[k] * x ** k for k in range(4))
def correct(two):
    cd = (params[1] + params[7]) / 2 if two else params[1]
    out = np.zeros(n + 2)
    for j in range(1, n + 1):
        x = float(j)
        s = (D(0, x) + D(1, x)) / (2 * cd) if two else D(0, x) / cd
        if j == 1: first = s
        if j == n: last = s
        m = int(abs(s)); f = abs(s) - m; v = b[j - 1]
        if s > 0:
            if j - m - 1 >= 1: out[j - m - 1] += f * v
            if j - m >= 1: out[j - m] += (1 - f) * v
        else:
            if j + m <= n: out[j + m] += (1 - f) * v
            if j + m + 1 <= n: out[j + m + 1] += f * v
    if first < 0:
        hi = min(int(-first) + 1, n); out[1:hi + 1] = b[0:hi]
    if last > 0:
        lo = max(n - int(last), 1); out[lo:n + 1] = b[lo - 1:n]
    return out[1:n + 1]
np.concatenate([correct(False), correct(True)]).astype('<f8').tofile(folder + '/reference.f8')
print('%.3f %.3f' % (true(1) - (params[0] + params[1]), true(n) - (params[0] + params[1] * n)))
)";

// Reads the calibrated file with astropy: the largest difference between the WCS wavelength of
// a pixel and CRVAL1 + CD1_1 (p - 1), the two values, the largest distance of a measured line
// centre from its wavelength, and the warnings astropy gave.
const char* kCheck = R"(
import sys, warnings, numpy as np
from astropy.io import fits
from astropy.wcs import WCS
path = sys.argv[1]
lines = [5100.0, 5250.5, 5400.25, 5555.0, 5700.7, 5850.0, 5950.3]
with warnings.catch_warnings(record=True) as caught:
    warnings.simplefilter('always')
    hdu = fits.open(path)[0]
    h = hdu.header
    n = h['NAXIS1']
    w = WCS(h).all_pix2world(np.arange(n), 0)[0]
    lin = h['CRVAL1'] + h['CD1_1'] * np.arange(n)
    flux = hdu.data.astype(np.float64)
worst = 0.0
for c in lines:
    win = np.where(np.abs(w - c) <= 5)[0]
    x, y = w[win], flux[win]
    cont = np.polyval(np.polyfit(np.r_[x[:3], x[-3:]], np.r_[y[:3], y[-3:]], 1), x)
    depth = cont - y
    worst = max(worst, abs(np.sum(x * depth) / np.sum(depth) - c))
print('%.3g' % np.max(np.abs(w - lin)))
print(repr(h['CRVAL1']), repr(h['CD1_1']), repr(h['CRPIX1']))
print('%.4f' % worst)
print(len(caught), ' | '.join(str(m.message) for m in caught))
)";

class DispersionReferee : public DispersionTest {
 protected:
  void ReadObject() {
    DataPath = dir.path();
    SlotFileName[4] = "object.fits";
    int16_t slot = 4;
    ReadFits1D(slot);
    ASSERT_TRUE(port.messages.empty()) << port.messages.front();
    ASSERT_EQ(NAxis1[4], kN);
  }
  void SetArcs(const std::vector<double>& params) {
    for (int arc = 1; arc <= 2; ++arc) {
      const double* q = &params[static_cast<size_t>(6 * (arc - 1))];
      SetArc(arc, q[0], q[1], 25);
      SetDifference(arc, 3, {q[2], q[3], q[4], q[5]});
    }
  }
  static double WorstAgainst(const double* want) {
    double worst = 0;
    for (int p = 1; p <= kN; ++p) worst = std::max(worst, RelativeError(Spec[4][p], want[p - 1]));
    return worst;
  }

  TempDir dir;
};

TEST_F(DispersionReferee, CorrectionMatchesNumpyAndAstropyReadsTheScale) {
  REQUIRE_PYTHON("numpy", "astropy");
  std::string ends;
  ASSERT_EQ(RunPython(kMake, {dir.path(), std::to_string(kN)}, &ends), 0);
  const std::vector<double> params = ReadLittleEndianDoubles(dir.File("params.f8"));
  const std::vector<double> ref = ReadLittleEndianDoubles(dir.File("reference.f8"));
  ASSERT_EQ(params.size(), 12u);
  ASSERT_EQ(ref.size(), 2u * kN);
  // The dispersion lies several Angstroms off the linear fit at both ends.
  {
    std::istringstream in(ends);
    double low = 0, high = 0;
    in >> low >> high;
    EXPECT_GT(std::fabs(low), 3) << ends;
    EXPECT_GT(std::fabs(high), 3) << ends;
  }

  // The mean of two arcs, compared alone.
  ReadObject();
  SetArcs(params);
  NArcFiles = 2;
  ASSERT_TRUE(CorrectDispersion());
  EXPECT_LT(WorstAgainst(&ref[kN]), 1e-9);

  // One arc, then saved as the main window saves it.
  Fresh();
  ReadObject();
  SetArcs(params);
  NArcFiles = 1;
  ASSERT_TRUE(CorrectDispersion());
  EXPECT_TRUE(port.messages.empty());
  EXPECT_LT(WorstAgainst(&ref[0]), 1e-9);
  DataType[4] = kReal32;
  SaveBitPix[4] = kReal32;
  SlotFileName[4] = "objectcal.fts";
  int16_t slot = 4;
  WriteFits1D(slot);
  ASSERT_TRUE(port.messages.empty()) << port.messages.front();
  const std::string saved = dir.File("objectcal.fts");
  ASSERT_TRUE(FileExists(saved));

  std::string out;
  ASSERT_EQ(RunPython(kCheck, {saved}, &out), 0) << out;
  std::istringstream lines(out);
  std::string wcs, values, worstLine, warnings;
  std::getline(lines, wcs);
  std::getline(lines, values);
  std::getline(lines, worstLine);
  std::getline(lines, warnings);
  EXPECT_LT(std::stod(wcs), 1e-9) << "WCS wavelength differs from CRVAL1 + CD1_1 (p - 1)";
  {
    std::istringstream in(values);
    double crval1 = 0, cd11 = 0, crpix1 = 0;
    in >> crval1 >> cd11 >> crpix1;
    EXPECT_NEAR(crval1, CalCrval1, 5e-4);
    EXPECT_NEAR(cd11, CalCd11, 5e-8);
    EXPECT_EQ(crpix1, 1.0);
  }
  EXPECT_LT(std::stod(worstLine), 0.1) << "a line centre is off its wavelength";
  EXPECT_EQ(warnings, "0 ") << "astropy warned";

  REQUIRE_FITSVERIFY();
  std::string report;
  tolmek::test::Run({"/usr/bin/fitsverify", saved}, &report);
  EXPECT_NE(report.find(" and 0 error(s)."), std::string::npos) << report;
  // CTYPE1 is written beside CRVAL1, CD1_1 and CRPIX1, so fitsverify has nothing to note.
  EXPECT_EQ(report.find("*** Warning"), std::string::npos) << report;
}

// Scale cards whose values take the exponent form are kept only when they are numbers: astropy
// reads them as the values to the digits printed, and the saved file is not corrected twice.
TEST_F(DispersionReferee, ScaleCardsInTheExponentFormReadBackInAstropy) {
  REQUIRE_PYTHON("astropy");
  const char* read = R"(
import sys
from astropy.io import fits
h = fits.getheader(sys.argv[1])
kind = lambda v: 'number' if isinstance(v, (int, float)) and not isinstance(v, bool) else type(v).__name__
print(repr(float(h['CRVAL1'])), repr(float(h['CD1_1'])), kind(h['CRVAL1']), kind(h['CD1_1']))
)";
  struct Case {
    const char* what;
    double intercept, slope;
    double crval1Tolerance, cd11Tolerance;  // one unit of the last digit printed
  } cases[] = {
      {"CD1_1 .50000D-04", 6000, 5e-5, 1, 1e-9},
      {"CRVAL1 1.5E+15", 1.5e15, 0.5, 1e14, 1e-7},
  };
  std::vector<std::string> object = ImageCards(16, {8});
  object.push_back(Card("OBJECT  = 'HD 12345'"));
  std::string data;
  for (int j = 1; j <= 8; ++j) data += Be16(100 * j);
  WriteFile(dir.File("small.fits"), FitsBytes(object, data));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Fresh();
    DataPath = dir.path();
    SlotFileName[4] = "small.fits";
    int16_t slot = 4;
    ASSERT_TRUE(ReadFits1D(slot));
    SetArc(1, c.intercept, c.slope);
    ASSERT_TRUE(CorrectDispersion());
    SaveBitPix[4] = kReal32;
    SlotFileName[4] = "smallcal.fts";
    WriteFits1D(slot);
    ASSERT_TRUE(port.messages.empty()) << port.messages.front();

    std::string out;
    ASSERT_EQ(RunPython(read, {dir.File("smallcal.fts")}, &out), 0) << out;
    std::istringstream in(out);
    double crval1 = 0, cd11 = 0;
    std::string crval1Type, cd11Type;
    in >> crval1 >> cd11 >> crval1Type >> cd11Type;
    EXPECT_EQ(crval1Type, "number") << out;  // a whole CRVAL1 is written without a point
    EXPECT_EQ(cd11Type, "number") << out;
    EXPECT_NEAR(crval1, CalCrval1, c.crval1Tolerance) << out;
    EXPECT_NEAR(cd11, CalCd11, c.cd11Tolerance) << out;

    ASSERT_TRUE(ReadFits1D(slot));
    EXPECT_FALSE(CorrectDispersion());
    EXPECT_EQ(port.messages, std::vector<std::string>{kAlreadyCorrected});
  }
}

}  // namespace
