// Part I from a 2-D frame to a saved, normalised 1-D spectrum, driven through the real windows as a
// user would, with numpy computing the same steps as the referee and fitsverify checking the file.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <sstream>

#include "core/plotframe.h"
#include "core/port.h"
#include "core/store.h"
#include "platform/TwipCanvas.h"
#include "base/errors.h"
#include "platform/form.h"
#include "platform/twips.h"
#include "reduction/background.h"
#include "reduction/column_state.h"
#include "reduction/continuum.h"
#include "reduction/crunch.h"
#include "reduction/frmPlot_Column.h"
#include "reduction/frmPlot_Continuum.h"
#include "shell/filedialogs.h"
#include "support/qt_window_test.h"
#include "support/referee.h"
#include "support/tempdir.h"

using namespace tolmek;
using namespace tolmek::test;

namespace {

// A 60 x 300 frame of 32-bit reals: a sloped, curved sky, a Gaussian trace along row 31 whose
// flux carries a smooth continuum and two absorption lines, noise, and a dead column 150.
const char* kMakeFrame = R"(
import sys, numpy as np
from astropy.io import fits
rng = np.random.default_rng(2026)
rows, cols = 60, 300
r = np.arange(1, rows + 1)[:, None].astype(float)
c = np.arange(1, cols + 1)[None, :].astype(float)
sky = 200 + 1.5 * r + 0.01 * (r - 30) ** 2 + 0.2 * c
cont = 5000 * (1 + 0.4 * np.sin(c / 90.0)) * (1 - 0.5 * np.exp(-((c - 120) / 4) ** 2)) \
       * (1 - 0.3 * np.exp(-((c - 230) / 3) ** 2))
trace = cont * np.exp(-0.5 * ((r - 31) / 1.8) ** 2) / (1.8 * np.sqrt(2 * np.pi))
data = (sky + trace + rng.normal(0, 3, (rows, cols))).astype(np.float32)
data[:, 149] = 0.0
h = fits.Header()
h['OBJECT'] = 'HD 12345'
fits.PrimaryHDU(data, header=h).writeto(sys.argv[1], overwrite=True)
)";

// The same steps in numpy: repair, snip, straight-line background per column, aperture sum,
// Auto continuum sampling, polynomial fit, normalisation. Prints the largest difference from the
// saved file in units of the float32 spacing, the header cards, and the shape.
const char* kReference = R"(
import sys, numpy as np
from astropy.io import fits
frame, saved = sys.argv[1], sys.argv[2]
bad, c1, r1, c2, r2 = [int(v) for v in sys.argv[3:8]]
alo, ahi, b1lo, b1hi, b2lo, b2hi, interval, power = [int(v) for v in sys.argv[8:16]]
d = fits.getdata(frame).astype(np.float64)
for j in range(d.shape[0]):
    nb = np.sort([d[j, bad - 2], d[j, bad - 3], d[j, bad - 4], d[j, bad], d[j, bad + 1], d[j, bad + 2]])
    d[j, bad - 1] = (nb[2] + nb[3]) / 2
d = d[r1 - 1:r2, c1 - 1:c2]
rows = np.r_[b1lo:b1hi + 1, b2lo:b2hi + 1]
ap = np.arange(alo, ahi + 1)
spec = np.empty(d.shape[1])
for k in range(d.shape[1]):
    b, a = np.polyfit(rows.astype(float), d[rows - 1, k], 1)
    spec[k] = np.sum(d[ap - 1, k] - (a + b * ap))
n = len(spec)
xs, ys = [], []
for i in range(1, n + 1, interval):
    best, pix = 0.0, i
    for j in range(interval):
        if i + j > n: break
        if spec[i + j - 1] > best: best, pix = spec[i + j - 1], i + j
    xs.append(pix); ys.append(best)
coef = np.polyfit(np.array(xs, float), np.array(ys), power)
f = np.polyval(coef, np.arange(1, n + 1, dtype=float))
ref = (spec * f.max() / f).astype(np.float32)
hdu = fits.open(saved)[0]
got = hdu.data.astype(np.float32).ravel()
ulp = np.spacing(np.abs(ref))
print(int(np.max(np.abs(got.astype(np.float64) - ref) / ulp)))
print(hdu.header['BITPIX'], hdu.header['NAXIS'], hdu.header['NAXIS1'], hdu.header['NAXIS2'], hdu.data.shape)
print(hdu.header['OBJECT'])
print('|'.join(str(v) for v in hdu.header['HISTORY']))
)";

class PartOne : public test::WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    WorkInTempDir();
    SetDateTextProvider([] { return std::string("12-19-2026"); });
  }

  static void Choose(QComboBox* combo, int index) {  // as a user's pick in the list
    combo->setCurrentIndex(index);
    emit combo->activated(index);
  }

  // The column plot: a left click takes the row under the pointer from the read-out, a right
  // click the row whose step begins nearest.
  static QPoint RowAt(double row) {
    double x = ColLeft + (row - ColXMin) / ColXSpan * ColWidth;
    double y = (ColTop + ColBottom) / 2.0;
    return QPoint(TwipsToPixels(x), TwipsToPixels(y));
  }
  static void LeftClickRow(TwipCanvas* canvas, int row) {
    QPoint p = RowAt(row + 0.5);
    QTest::mouseMove(canvas, p + QPoint(1, 0));
    QTest::mouseMove(canvas, p);
    QTest::mouseClick(canvas, Qt::LeftButton, {}, p);
  }
  static void RightClickRow(TwipCanvas* canvas, int row) {
    QTest::mouseClick(canvas, Qt::RightButton, {}, RowAt(row));
  }

};

}  // namespace

TEST_F(PartOne, FromFrameToSavedNormalisedSpectrum) {
  REQUIRE_PYTHON("numpy", "astropy");
  ASSERT_EQ(RunPython(kMakeFrame, {dir->File("frame.fits")}), 0);

  Form* main = LoadForm("frmMain");
  main->ShowForm();
  main->MoveTo(0, 9000);  // out of the plot windows' way
  messages.clear();       // start-up notes: no settings file, no wavelength table here

  // 1. Load the frame through the load dialog: pick it in the list, press OK.
  Click(main, "Command11");
  FileDialog& load = Dialog(DialogKind::LoadDatafiles);
  QApplication::processEvents();
  auto* files = Child<QListWidget>(&load, "File1");
  auto found = files->findItems("frame.fits", Qt::MatchExactly);
  ASSERT_EQ(found.size(), 1);
  QTest::mouseClick(files->viewport(), Qt::LeftButton, {}, files->visualItemRect(found[0]).center());
  Click(&load, "Command1");
  ASSERT_EQ(NAxis1[0], 300);
  ASSERT_EQ(NAxis2[0], 60);

  // 2. Repair the dead column; 3. snip the edges.
  Type(main, "Text6", "150");
  Click(main, "Command2");
  Type(main, "Text1", "11");
  Type(main, "Text2", "3");
  Type(main, "Text3", "290");
  Type(main, "Text4", "58");
  Click(main, "Command1");
  ASSERT_EQ(NAxis1[0], 280);
  ASSERT_EQ(NAxis2[0], 56);

  // 5. The column window: aperture rows 26 to 32, background 4 to 14 and 42 to 52, a line.
  Click(main, "Command3");
  auto* column = static_cast<frmPlot_Column*>(FindForm(frmPlot_Column::kName));
  ASSERT_NE(column, nullptr);
  QApplication::processEvents();
  TwipCanvas* canvas = column->Canvas();
  LeftClickRow(canvas, 32);
  LeftClickRow(canvas, 26);
  RightClickRow(canvas, 14);
  RightClickRow(canvas, 4);
  RightClickRow(canvas, 42);
  RightClickRow(canvas, 52);
  ASSERT_EQ(ApertureLo, 26);
  ASSERT_EQ(ApertureHi, 32);
  ASSERT_EQ(BgLo1, 4);
  ASSERT_EQ(BgHi1, 14);
  ASSERT_EQ(BgLo2, 42);
  ASSERT_EQ(BgHi2, 52);
  Choose(Child<QComboBox>(column, "Combo1"), 1);
  Click(column, "Command2");  // Fit Background
  Click(column, "Command4");  // OK
  EXPECT_FALSE(column->isVisible());
  EXPECT_EQ(Child<QLabel>(main, "Label25")->text(), "DONE!");

  // 6. Crunch; 7. the continuum window: Auto sampling every 10 pixels, power 4, normalise, OK.
  Click(main, "Command5");
  EXPECT_EQ(Child<QLabel>(main, "Label26")->text(), "DONE!");
  Click(main, "Command6");
  auto* cont = static_cast<frmPlot_Continuum*>(FindForm("frmPlot_Continuum"));
  ASSERT_NE(cont, nullptr);
  EXPECT_EQ(Child<QLineEdit>(cont, "Text1")->text(), "10");
  EXPECT_EQ(Child<QComboBox>(cont, "Combo1")->currentText(), "Polyn. power 4");
  Click(cont, "Command1");  // Fit Bkgd
  Click(cont, "Command4");  // Normalize
  Click(cont, "Command6");  // OK
  EXPECT_EQ(Child<QLabel>(main, "Label27")->text(), "DONE!");
  ASSERT_TRUE(Child<QPushButton>(main, "Command9")->isEnabled());

  // Save the spectrum as 32-bit reals under the name the dialog offers.
  Click(main, "Command9");
  FileDialog& save = Dialog(DialogKind::SaveDatafiles);
  EXPECT_EQ(save.windowTitle(), "Save 1-D Fits File");
  EXPECT_EQ(save.Name(), "frame_1D.fts");
  Click(&save, "Option1_3");
  Click(&save, "Command1");
  EXPECT_TRUE(messages.empty()) << messages.front();
  ASSERT_TRUE(FileExists(dir->File("frame_1D.fts")));

  std::string out;
  ASSERT_EQ(RunPython(kReference,
                      {dir->File("frame.fits"), dir->File("frame_1D.fts"), "150", "11", "3", "290", "58", "26", "32",
                       "4", "14", "42", "52", "10", "4"},
                      &out),
            0)
      << out;
  std::istringstream lines(out);
  std::string ulps, shape, object, history;
  std::getline(lines, ulps);
  std::getline(lines, shape);
  std::getline(lines, object);
  std::getline(lines, history);
  EXPECT_LE(std::stoi(ulps), 1) << "samples differ from the numpy reference by more than float32 rounding";
  EXPECT_EQ(shape, "-32 2 280 1 (1, 280)");
  EXPECT_EQ(object, "HD 12345");
  EXPECT_EQ(history, " Tolmek snipped out section (11,3) to (290,58) inclusive (col, row)");

  REQUIRE_FITSVERIFY();
  std::string report;
  tolmek::test::Run({"/usr/bin/fitsverify", dir->File("frame_1D.fts")}, &report);
  EXPECT_NE(report.find("Verification found 0 warning(s) and 0 error(s)."), std::string::npos) << report;
}
