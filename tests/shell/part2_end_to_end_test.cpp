// Part II from two raw arc spectra and an object spectrum to a saved calibrated spectrum, driven
// through the real windows as a user would: lines identified by clicks on arc 1, its mask saved
// and applied to arc 2, the differences of both fitted, the object corrected and saved. astropy
// reads the saved scale back, numpy measures the object's lines on it, fitsverify checks the file.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <sstream>
#include <string>
#include <vector>

#include "base/errors.h"
#include "calibration/frmClickMax.h"
#include "calibration/frmPlot_Arc.h"
#include "calibration/frmPlot_WL_Diff.h"
#include "calibration/wldiff.h"
#include "core/format.h"
#include "core/plotframe.h"
#include "core/port.h"
#include "core/store.h"
#include "platform/form.h"
#include "platform/twips.h"
#include "shell/filedialogs.h"
#include "support/qt_window_test.h"
#include "support/referee.h"
#include "support/tempdir.h"

using namespace tolmek;
using namespace tolmek::test;

namespace {

constexpr int kN = 1000;

// Writes lines.txt (the wavelength table: the arc lines and decoys 30 A off), arc1.fts, arc2.fts
// (32-bit reals) and object.fts (16-bit integers) on a cubic dispersion; arc 2 lies 0.4 pixel to
// the right of arc 1 and the object half-way between. Prints the pixels of arc 1's lines, their
// table wavelengths, and how far the dispersion lies from a straight line at both ends.
const char* kMake = R"(
import sys, numpy as np
from astropy.io import fits
folder, n = sys.argv[1], int(sys.argv[2])
def true(p):
    u = (p - (n + 1) / 2) / (n / 2)
    return 5000 + (p - 1) + u ** 2 + 12 * u ** 3
def pixel_of(wl):
    p = 1.0 + (wl - 5000)
    for _ in range(60):
        p -= (true(p) - wl) / ((true(p + 1e-4) - true(p - 1e-4)) / 2e-4)
    return p
approx = [62.0, 161.0, 263.0, 348.0, 455.0, 560.0, 652.0, 747.0, 851.0, 944.0]
table = [round(true(p), 3) for p in approx]
heights = [6000, 9000, 4000, 7000, 5000, 8000, 3000, 6500, 7500, 5500]
rows = ['Wavelength table of the test lamp']
for k, wl in enumerate(table):
    rows.append('%.3f X' % (wl + 30))
    rows.append('%.3f Ne%d' % (wl, k))
open(folder + '/lines.txt', 'w', newline='').write('\r\n'.join(rows) + '\r\n')
p = np.arange(1, n + 1, dtype=float)
centres = [pixel_of(wl) for wl in table]
for name, flex in (('arc1', 0.0), ('arc2', 0.4)):
    v = 100 + sum(h * np.exp(-0.5 * ((p - c - flex) / 1.5) ** 2) for c, h in zip(centres, heights))
    h = fits.Header(); h['OBJECT'] = 'Ne ' + name
    fits.PrimaryHDU(v.astype('>f4'), header=h).writeto(folder + '/' + name + '.fts', overwrite=True)
lam = true(p - 0.2)
flux = 10000 * (1 + 0.2 * np.sin(p / 150))
for w in [5080.0, 5230.5, 5405.25, 5560.0, 5710.7, 5850.0, 5930.3]:
    flux *= 1 - 0.6 * np.exp(-0.5 * ((lam - w) / 2.0) ** 2)
h = fits.Header(); h['OBJECT'] = 'HD 140283'; h['EXPTIME'] = 1200.0
fits.PrimaryHDU(np.round(flux).astype('>i2'), header=h).writeto(folder + '/object.fts', overwrite=True)
print(' '.join('%.6f' % c for c in centres))
print(' '.join('%.3f' % wl for wl in table))
slope, icpt = np.polyfit(p, true(p), 1)
print('%.3f %.3f' % (true(1) - (icpt + slope), true(n) - (icpt + slope * n)))
)";

// Reads the calibrated file with astropy: the largest relative difference between the WCS
// wavelength of a pixel and CRVAL1 + CD1_1 (p - 1), the largest distance of a line centre (a
// Gaussian fitted to each absorption line by least squares in numpy) from its wavelength.
const char* kCheck = R"(
import sys, numpy as np
from astropy.io import fits
from astropy.wcs import WCS
hdu = fits.open(sys.argv[1])[0]
h = hdu.header
n = h['NAXIS1']
w = WCS(h).all_pix2world(np.arange(n), 0)[0]
lin = h['CRVAL1'] + h['CD1_1'] * np.arange(n)
flux = hdu.data.astype(np.float64)
worst = 0.0
for c in [5080.0, 5230.5, 5405.25, 5560.0, 5710.7, 5850.0, 5930.3]:
    win = np.where(np.abs(w - c) <= 8)[0]
    x, y = w[win], flux[win]
    cont = np.polyval(np.polyfit(np.r_[x[:3], x[-3:]], np.r_[y[:3], y[-3:]], 1), x)
    r = 1 - y / cont
    centre, sigma, depth = x[np.argmax(r)], 2.0, r.max()
    for _ in range(50):   # Gauss-Newton on depth * exp(-(x - centre)^2 / (2 sigma^2))
        g = np.exp(-0.5 * ((x - centre) / sigma) ** 2)
        J = np.c_[g, depth * g * (x - centre) / sigma ** 2, depth * g * (x - centre) ** 2 / sigma ** 3]
        step = np.linalg.lstsq(J, r - depth * g, rcond=None)[0]
        depth, centre, sigma = depth + step[0], centre + step[1], sigma + step[2]
    worst = max(worst, abs(centre - c))
print('%.3g' % np.max(np.abs(w - lin) / np.abs(lin)))
print('%.4f' % worst)
# specutils, where installed, must see the same wavelengths in Angstroms.
try:
    import warnings
    warnings.simplefilter('ignore')
    from specutils import Spectrum1D
except Exception:
    print('none')
else:
    s = Spectrum1D.read(sys.argv[1], format='wcs1d-fits')
    a = s.spectral_axis.to_value('Angstrom')
    print('%.3g' % np.max(np.abs(a - lin) / np.abs(lin)))
)";

class PartTwo : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    WorkInTempDir();
  }

  // Picks the file in the open load dialog's list (so its pattern must show it) and presses OK.
  void Pick(DialogKind kind, const QString& name) {
    FileDialog& d = Dialog(kind);
    ASSERT_TRUE(d.isVisible());
    QApplication::processEvents();
    auto* files = Child<QListWidget>(&d, "File1");
    auto found = files->findItems(name, Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1) << name.toStdString();
    QTest::mouseClick(files->viewport(), Qt::LeftButton, {}, files->visualItemRect(found[0]).center());
    EXPECT_EQ(d.Name(), name);
    Click(&d, "Command1");
    ASSERT_TRUE(messages.empty()) << messages.front();
  }
  // Types the name in the open save dialog and presses OK.
  void SaveAs(DialogKind kind, const QString& name) {
    FileDialog& d = Dialog(kind);
    ASSERT_TRUE(d.isVisible());
    d.SetName(name);
    Click(&d, "Command1");
    ASSERT_TRUE(messages.empty()) << messages.front();
  }
  // A press on an arc plot at data pixel p, halfway down the box.
  static void PressAtPixel(frmPlot_Arc* w, double p) {
    const int a = w->Arc();
    const double x = ArcLeft[a] + (p - 1) / (NAxis1[a] - 1) * (ArcRight[a] - ArcLeft[a]);
    const double y = (ArcTop[a] + ArcBottom[a]) / 2.0;
    QTest::mouseClick(w->Canvas(), Qt::LeftButton, Qt::NoModifier, QPoint(TwipsToPixels(x), TwipsToPixels(y)));
  }
  static frmPlot_Arc* ArcWindow(int a) { return static_cast<frmPlot_Arc*>(FindForm(frmPlot_Arc::NameOf(a))); }
  static Form* DiffWindow(int a) { return FindForm(a == 1 ? "frmPlot_WL_Diff1" : "frmPlot_WL_Diff2"); }

  // "Calc. Fit", "Fit Differences" at the power, then "OK" in the arc window and the difference window.
  void FitDifferences(int a, int power) {
    frmPlot_Arc* arc = ArcWindow(a);
    Click(arc, "Command1");
    Form* diff = DiffWindow(a);
    ASSERT_NE(diff, nullptr);
    ASSERT_TRUE(diff->isVisible());
    auto* combo = Child<QComboBox>(diff, "Combo1");
    combo->setCurrentIndex(power - 2);
    emit combo->activated(power - 2);
    Click(diff, "Command1");
    ASSERT_TRUE(messages.empty()) << messages.front();
    ASSERT_EQ(WLFitDone[a], kTrue);
    EXPECT_EQ(WLDiffFitPower[a], power);
    EXPECT_EQ(Text(diff, "Label13"), "DONE!");
    Click(arc, "Command3");
    EXPECT_FALSE(arc->isVisible());
    Click(diff, "Command6");
    EXPECT_FALSE(diff->isVisible());
    ASSERT_TRUE(messages.empty()) << messages.front();
  }

};

}  // namespace

TEST_F(PartTwo, FromTwoArcsAndAnObjectToASavedCalibratedSpectrum) {
  REQUIRE_PYTHON("numpy", "astropy");
  std::string made;
  ASSERT_EQ(RunPython(kMake, {dir->path(), std::to_string(kN)}, &made), 0) << made;
  std::istringstream madeLines(made);
  std::vector<double> centres, table;
  {
    std::string line;
    std::getline(madeLines, line);
    std::istringstream c(line);
    for (double v; c >> v;) centres.push_back(v);
    std::getline(madeLines, line);
    std::istringstream t(line);
    for (double v; t >> v;) table.push_back(v);
    double low = 0, high = 0;
    madeLines >> low >> high;
    // Several Angstroms from a straight line at both ends.
    EXPECT_GT(std::fabs(low), 3) << made;
    EXPECT_GT(std::fabs(high), 3) << made;
  }
  ASSERT_EQ(centres.size(), 10u);
  ASSERT_EQ(table.size(), 10u);

  Form* main = LoadForm("frmMain");
  main->ShowForm();
  main->MoveTo(0, 9000);  // out of the plot windows' way
  messages.clear();       // start-up notes: no settings file, no wavelength table here

  // The wavelength table from the File menu.
  Child<QAction>(main, "mLoadWLtable")->trigger();
  Pick(DialogKind::LoadWLtable, "lines.txt");
  ASSERT_EQ(WLTableCount, 20);

  // 8. The two arcs through their "Load ..." buttons.
  EXPECT_EQ(Child<QComboBox>(main, "Combo1")->currentText(), "2");
  Click(main, "Command12");
  Pick(DialogKind::LoadDatafiles, "arc1.fts");
  Click(main, "Command13");
  Pick(DialogKind::LoadDatafiles, "arc2.fts");
  ASSERT_EQ(NAxis1[1], kN);
  ASSERT_EQ(NAxis1[2], kN);
  EXPECT_EQ(Text(main, "Label29"), "arc1.fts");
  EXPECT_EQ(Text(main, "Label30"), "arc2.fts");

  // 10. The object.
  Click(main, "Command16");
  Pick(DialogKind::LoadDatafiles, "object.fts");
  ASSERT_EQ(NAxis1[4], kN);
  EXPECT_TRUE(Child<QPushButton>(main, "Command10")->isEnabled());

  // 9. Arc 1 identified by clicks: two wavelengths typed, then the table line each time proposed.
  Click(main, "Command7");
  frmPlot_Arc* arc1 = ArcWindow(1);
  ASSERT_NE(arc1, nullptr);
  ASSERT_TRUE(arc1->isVisible());
  const int order[] = {1, 8, 0, 2, 3, 4, 5, 6, 7, 9};
  for (int k : order) {
    SCOPED_TRACE(k);
    if (k == 9) {
      // Nine lines look like a finished arc: its differences fitted, their window left open.
      Click(arc1, "Command1");
      ASSERT_NE(DiffWindow(1), nullptr);
      Click(DiffWindow(1), "Command1");
      ASSERT_TRUE(messages.empty()) << messages.front();
      ASSERT_EQ(WLFitDone[1], kTrue);
    }
    PressAtPixel(arc1, centres[k] + (k % 2 ? 4 : -4));
    auto* c = static_cast<frmClickMax*>(FindForm("frmClickMax"));
    ASSERT_NE(c, nullptr);
    ASSERT_TRUE(c->isVisible());
    ASSERT_TRUE(messages.empty()) << messages.front();
    EXPECT_NEAR(PeakCentroid[1][MaxPix], centres[k], 0.05);
    if (NLines[1] < 2)
      Type(c, "Text1", QString::fromStdString(FormatFixed(table[k], 11, 3)));
    else
      EXPECT_EQ(Text(c, "Text1").toStdString(), FormatFixed(table[k], 11, 5));
    Click(c, "Command3");  // "Update/Done"
    EXPECT_FALSE(c->isVisible());
  }
  ASSERT_EQ(NLines[1], 10);
  for (int k = 1; k <= 10; ++k) EXPECT_EQ(LineWL[1][k], table[k - 1]) << k;
  // The tenth line changed the linear fit: the nine lines' polynomial is gone, and "Fit
  // Differences" in the window still open fits the ten lines' own differences.
  Form* diff1 = DiffWindow(1);
  ASSERT_TRUE(diff1->isVisible());
  EXPECT_EQ(WLFitDone[1], kFalse);
  EXPECT_EQ(Text(diff1, "Label13"), "");
  EXPECT_EQ(Text(main, "Label31"), "");
  Click(diff1, "Command1");
  ASSERT_TRUE(messages.empty()) << messages.front();
  for (int k = 1; k <= 10; ++k) {
    const double d = LinIntercept[1] + LinSlope[1] * LineCentroid[1][k] - LineWL[1][k];
    EXPECT_EQ(LineDiff[1][k], d) << k;
    EXPECT_NEAR(WLDiffPolynomial(1, 4, LineCentroid[1][k]), d, 0.1) << k;
  }

  // Its mask saved through the save-mask dialog.
  Click(arc1, "Command4");
  SaveAs(DialogKind::SaveMask, "night.dat");
  ASSERT_TRUE(FileExists(dir->File("night.dat")));
  FitDifferences(1, 3);
  EXPECT_EQ(Text(main, "Label31"), "DONE!");

  // Arc 2 by the mask.
  Click(main, "Command14");
  frmPlot_Arc* arc2 = ArcWindow(2);
  ASSERT_NE(arc2, nullptr);
  ASSERT_TRUE(arc2->isVisible());
  Click(arc2, "Command5");
  Pick(DialogKind::LoadMask, "night.dat");
  EXPECT_EQ(Text(arc2, "Label13"), "night.dat");
  EXPECT_EQ(MaskCount, 10);
  Click(arc2, "Command6");
  ASSERT_TRUE(messages.empty()) << messages.front();
  ASSERT_EQ(NLines[2], 10);
  for (int k = 1; k <= 10; ++k) EXPECT_NEAR(LineCentroid[2][k], centres[k - 1] + 0.4, 0.05) << k;
  EXPECT_EQ(Text(arc2, "Label15"), "DONE!");
  FitDifferences(2, 4);  // the default power, with its scaled sums
  EXPECT_EQ(Text(main, "Label32"), "DONE!");

  // 11. "Fix !" and the calibrated frame saved under the name the dialog offers.
  Click(main, "Command10");
  ASSERT_TRUE(messages.empty()) << messages.front();
  EXPECT_EQ(Text(main, "Label35"), "DONE!");
  ASSERT_TRUE(Child<QPushButton>(main, "Command15")->isEnabled());
  Click(main, "Command15");
  FileDialog& save = Dialog(DialogKind::SaveDatafiles);
  ASSERT_TRUE(save.isVisible());
  EXPECT_EQ(save.Name(), "objectcal.fts");
  Click(&save, "Command1");
  ASSERT_TRUE(messages.empty()) << messages.front();
  const std::string saved = dir->File("objectcal.fts");
  ASSERT_TRUE(FileExists(saved));

  std::string out;
  ASSERT_EQ(RunPython(kCheck, {saved}, &out), 0) << out;
  std::istringstream lines(out);
  std::string wcs, worstLine, specutils;
  std::getline(lines, wcs);
  std::getline(lines, worstLine);
  std::getline(lines, specutils);
  EXPECT_LT(std::stod(wcs), 1e-9) << "WCS wavelength differs from CRVAL1 + CD1_1 (p - 1)";
  EXPECT_LT(std::stod(worstLine), 0.1) << "a line centre is off its wavelength";
  if (specutils != "none") {
    EXPECT_LT(std::stod(specutils), 1e-9) << "specutils reads other wavelengths";
  }

  REQUIRE_FITSVERIFY();
  std::string report;
  tolmek::test::Run({"/usr/bin/fitsverify", saved}, &report);
  EXPECT_NE(report.find("Verification found 0 warning(s) and 0 error(s)."), std::string::npos) << report;
}
